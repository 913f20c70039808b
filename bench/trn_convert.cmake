# The growth loops' translators: the neutral file of a brick block into an
# ANSYS deck, and a displacement listing into the FE result file, at about
# 10^5 and 10^6 nodes.
kalv_bench(trn_convert trn_convert_bench.cpp LIBS kalv_Trn kalv_test_support)
target_include_directories(bench_trn_convert PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
