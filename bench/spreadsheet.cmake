kalv_bench(spreadsheet spreadsheet_bench.cpp LIBS kalv_Xtk Xt X11)
target_sources(bench_spreadsheet PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/xvfb.cpp)
target_include_directories(bench_spreadsheet PRIVATE ${CMAKE_SOURCE_DIR}/tests)
