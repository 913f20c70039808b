kalv_bench(main_window main_window_bench.cpp LIBS kalv_Xtk Xt X11)
target_sources(bench_main_window PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/xvfb.cpp)
target_include_directories(bench_main_window PRIVATE ${CMAKE_SOURCE_DIR}/tests)
