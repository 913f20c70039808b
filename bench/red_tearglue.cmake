kalv_bench(red_tearglue red_tearglue_bench.cpp LIBS kalv_Sas kalv_Err)
target_include_directories(bench_red_tearglue PRIVATE ${CMAKE_SOURCE_DIR}/src)
