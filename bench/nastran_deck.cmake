# qem's NASTRAN translation and conversion of fixed-field CHEXA decks of
# 10^4, 10^5 and 10^6 bricks, with gmsh reading the same decks beside it.
kalv_bench(nastran_deck nastran_deck_bench.cpp LIBS qem_Trn kalv_test_support kalv_bench_peer)
target_include_directories(bench_nastran_deck PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
