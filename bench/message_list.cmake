kalv_bench(message_list message_list_bench.cpp LIBS kalv_Ugn kalv_Xtk Xt X11)
target_sources(bench_message_list PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/xvfb.cpp)
target_include_directories(bench_message_list PRIVATE ${CMAKE_SOURCE_DIR}/tests)
