# Building the analysis model of a meshed plate of N x N quadrilaterals, one
# layer and two connected layers.
kalv_bench(ait_init ait_init_bench.cpp LIBS kalv_Ait kalv_Gbl kalv_test_ait)
target_include_directories(bench_ait_init PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
