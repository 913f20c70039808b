# qem's translation of release 5.4 ANSYS decks with 10^4 and 10^5 nodes,
# a temperature and a displacement record per node and a pressure record
# per ten nodes.
kalv_bench(ansys_deck ansys_deck_bench.cpp LIBS qem_Trn kalv_test_support)
target_include_directories(bench_ansys_deck PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
