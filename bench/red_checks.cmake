kalv_bench(red_checks red_checks_bench.cpp LIBS kalv_Sas)
target_include_directories(bench_red_checks PRIVATE ${CMAKE_SOURCE_DIR}/tests)
