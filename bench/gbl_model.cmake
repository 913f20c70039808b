kalv_bench(gbl_model gbl_model_bench.cpp LIBS kalv_Gbl kalv_Sas kalv_Err)
target_include_directories(bench_gbl_model PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
