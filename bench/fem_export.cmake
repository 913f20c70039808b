# The finite-element export of n^3 brick boxes: FE data and neutral file.
if(TARGET kalv_test_fem)
  kalv_bench(fem_export fem_export_bench.cpp LIBS kalv_Gbl kalv_test_fem)
  target_include_directories(bench_fem_export PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endif()
