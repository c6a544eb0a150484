# Headless host backends and their tests. Included from the top-level CMakeLists after the
# core library (zt_core) is defined.
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(Threads REQUIRED)

get_filename_component(ZT_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)

add_library(zt_headless_backends STATIC
    ${ZT_SOURCE_ROOT}/hosts/headless/sqlite_prefs.cpp
    ${ZT_SOURCE_ROOT}/hosts/headless/curl_http.cpp
    ${ZT_SOURCE_ROOT}/hosts/headless/system_opener.cpp)
target_link_libraries(zt_headless_backends PUBLIC zt_core SQLite::SQLite3 CURL::libcurl)

add_executable(backends_test ${ZT_SOURCE_ROOT}/tests/headless/backends_test.cpp)
target_link_libraries(backends_test PRIVATE zt_headless_backends GTest::gtest_main Threads::Threads)
gtest_discover_tests(backends_test)
