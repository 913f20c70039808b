# One growth step of a penny front and of a corner flaw's front (fitted new
# front, new edges and faces, the model torn along them) at 1x and 4x the
# front's point count.
kalv_bench(crk_grow crk_grow_bench.cpp LIBS kalv_test_crack_blocks_ait kalv_test_crack_blocks
           kalv_test_geo kalv_CrkObj kalv_Gbl kalv_Err)
target_include_directories(bench_crk_grow PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
