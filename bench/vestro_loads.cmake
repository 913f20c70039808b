# The nodal forces of a load case (gbl_fem_apply_load_case) on n x n loaded
# faces.
if(TARGET kalv_test_mrp_query)
  kalv_bench(vestro_loads vestro_loads_bench.cpp LIBS kalv_Gbl kalv_test_mrp_query)
  target_include_directories(bench_vestro_loads PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endif()
