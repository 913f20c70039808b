kalv_bench(mrp_record mrp_record_bench.cpp LIBS kalv_Att)
target_include_directories(bench_mrp_record PRIVATE ${CMAKE_SOURCE_DIR}/tests)
