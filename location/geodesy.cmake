# Geodesy: the game library, its tests and its benchmark.
# GeographicLib is the reference we measure against; the game never links it.

add_library(zt_geodesy STATIC ${CMAKE_CURRENT_LIST_DIR}/geodesy.cpp)
target_include_directories(zt_geodesy PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_compile_features(zt_geodesy PUBLIC cxx_std_20)
# A fused multiply-add can leave a bearing's x component a hair below zero for
# coincident points and flip the needle by 180 degrees.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(zt_geodesy PRIVATE -ffp-contract=off)
endif()

if(NOT TARGET GeographicLib::GeographicLib)
  find_package(GeographicLib CONFIG QUIET)
endif()
if(NOT TARGET GeographicLib::GeographicLib)
  find_path(ZT_GEOGRAPHICLIB_INCLUDE_DIR GeographicLib/Geodesic.hpp)
  find_library(ZT_GEOGRAPHICLIB_LIBRARY NAMES GeographicLib Geographic)
  if(ZT_GEOGRAPHICLIB_INCLUDE_DIR AND ZT_GEOGRAPHICLIB_LIBRARY)
    add_library(GeographicLib::GeographicLib UNKNOWN IMPORTED)
    set_target_properties(GeographicLib::GeographicLib PROPERTIES
      IMPORTED_LOCATION ${ZT_GEOGRAPHICLIB_LIBRARY}
      INTERFACE_INCLUDE_DIRECTORIES ${ZT_GEOGRAPHICLIB_INCLUDE_DIR})
  endif()
endif()

if(TARGET GeographicLib::GeographicLib)
  add_executable(geodesy_test ${CMAKE_CURRENT_LIST_DIR}/../tests/location/geodesy_test.cpp)
  target_link_libraries(geodesy_test PRIVATE zt_geodesy GTest::gtest_main GeographicLib::GeographicLib)
  gtest_discover_tests(geodesy_test)

  add_executable(geodesy_bench ${CMAKE_CURRENT_LIST_DIR}/../bench/geodesy_bench.cpp)
  target_link_libraries(geodesy_bench PRIVATE zt_geodesy benchmark::benchmark GeographicLib::GeographicLib)
else()
  message(FATAL_ERROR "GeographicLib not found (Debian: libgeographiclib-dev); "
                      "./zootrail installs it")
endif()
