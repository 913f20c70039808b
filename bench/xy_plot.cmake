kalv_bench(xy_plot xy_plot_bench.cpp LIBS kalv_Xtk Xt X11)
target_sources(bench_xy_plot PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/xvfb.cpp)
target_include_directories(bench_xy_plot PRIVATE ${CMAKE_SOURCE_DIR}/tests)
