# Remeshing after growth (gbl_auto_Remesh_ZAM) of the penny made of 24, 48
# and 96 element-sized crack faces per ring.
kalv_bench(remesh_zam remesh_zam_bench.cpp LIBS kalv_test_crack_blocks_ait kalv_Gbl kalv_CrkObj kalv_Err)
target_include_directories(bench_remesh_zam PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
