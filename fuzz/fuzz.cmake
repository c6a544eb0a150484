# libFuzzer targets (the clang preset). Each links libFuzzer's main and runs a short smoke pass
# over its seeds as a test; `./zootrail fuzz NAME SECONDS` runs one for longer (docs/fuzzing.md).
set(ZT_FUZZ_TARGETS scene_file scenario settings qr_dispatch release_reply page_text pictures)
set(ZT_FUZZ_SEEDS_scene_file ${CMAKE_CURRENT_SOURCE_DIR}/content/scenes)
set(ZT_FUZZ_SEEDS_scenario ${CMAKE_CURRENT_SOURCE_DIR}/scenarios)
set(ZT_FUZZ_SEEDS_settings ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds/settings)
set(ZT_FUZZ_SEEDS_qr_dispatch ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds/qr)
set(ZT_FUZZ_SEEDS_release_reply ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds/release)
set(ZT_FUZZ_SEEDS_page_text ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds/page_text)
set(ZT_FUZZ_SEEDS_pictures ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds/pictures)
foreach(t ${ZT_FUZZ_TARGETS})
  add_executable(fuzz_${t} fuzz/${t}_fuzz.cpp)
  target_link_libraries(fuzz_${t} PRIVATE zt_scenario)
  target_link_options(fuzz_${t} PRIVATE -fsanitize=fuzzer)
  target_compile_definitions(fuzz_${t} PRIVATE ZT_CONTENT_DIR="${CMAKE_CURRENT_SOURCE_DIR}/content")
  # The corpus the fuzzer grows lives in the build folder; the seeds are only read.
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus/${t})
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME fuzz/${t} COMMAND fuzz_${t} -max_total_time=4 -timeout=20 -rss_limit_mb=2048
           -print_final_stats=1 ${corpus} ${ZT_FUZZ_SEEDS_${t}})
  set_tests_properties(fuzz/${t} PROPERTIES LABELS fuzz)
endforeach()
# The web host's text path, built natively.
target_sources(fuzz_page_text PRIVATE hosts/web/backends.cpp hosts/web/page_text.cpp)
