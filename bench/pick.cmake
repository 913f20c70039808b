kalv_bench(pick pick_bench.cpp LIBS kalv_Gbl kalv_test_geo kalv_Err)
target_include_directories(bench_pick PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
