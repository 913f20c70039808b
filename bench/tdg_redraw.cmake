kalv_bench(tdg_redraw tdg_redraw_bench.cpp LIBS kalv_Tdg kalv_Xtk Xt X11)
target_sources(bench_tdg_redraw PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/xvfb.cpp)
target_include_directories(bench_tdg_redraw PRIVATE ${CMAKE_SOURCE_DIR}/tests)
