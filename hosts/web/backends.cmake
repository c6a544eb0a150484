# The web host's device services, tested natively: the page's side is replaced by the test's
# recording stand-in. Included from the top-level CMakeLists after the core library.
get_filename_component(ZT_WEB_ROOT "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
add_executable(web_backends_test ${ZT_WEB_ROOT}/hosts/web/backends.cpp ${ZT_WEB_ROOT}/hosts/web/page_text.cpp
  ${ZT_WEB_ROOT}/tests/web/backends_test.cpp)
target_link_libraries(web_backends_test PRIVATE zt_core GTest::gtest_main)
gtest_discover_tests(web_backends_test)
