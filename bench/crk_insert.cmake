# Inserting each flaw template into a 10 x 10 x 10 block at its default point
# count and at four times as many.
kalv_bench(crk_insert crk_insert_bench.cpp LIBS kalv_test_crack_blocks kalv_test_geo kalv_CrkObj kalv_Gbl kalv_Err)
target_include_directories(bench_crk_insert PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
