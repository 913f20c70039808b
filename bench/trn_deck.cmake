# The ANSYS deck of a row of 10^5 and 10^6 bricks to its side files and the
# geometry file of its outer faces.
kalv_bench(trn_deck trn_deck_bench.cpp LIBS kalv_Trn kalv_test_support)
target_include_directories(bench_trn_deck PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
