# FE results files read with their response set at 10^5-10^6 nodes, and the
# M-integral factors of crack fronts of 24-128 nodes.
if(TARGET kalv_test_fem_front)
  kalv_bench(gbl_ffr_mint gbl_ffr_mint_bench.cpp LIBS kalv_Gbl kalv_test_fem_front)
  target_include_directories(bench_gbl_ffr_mint PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endif()
