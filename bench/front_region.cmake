# Building the subregion about a closed crack front of 5 to 50 edges with 5
# and 25 rings.
kalv_bench(front_region front_region_bench.cpp LIBS kalv_test_crack_blocks_ait kalv_test_crack_blocks kalv_test_geo kalv_CrkObj kalv_Gbl kalv_Err)
target_include_directories(bench_front_region PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
