# The STAGS model deck of a two-layer riveted plate of N x N quadrilaterals.
kalv_bench(stags_deck stags_deck_bench.cpp LIBS kalv_Ait kalv_Gbl kalv_test_stags kalv_test_ait)
target_include_directories(bench_stags_deck PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
