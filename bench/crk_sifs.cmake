# ComputeSifs at 25, 250 and 2500 front points, and on cracks of about 10 and
# 1000 faces.
kalv_bench(crk_sifs crk_sifs_bench.cpp LIBS kalv_test_crack_blocks_resp kalv_test_crack_blocks_ait kalv_CrkObj kalv_Err)
target_include_directories(bench_crk_sifs PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
