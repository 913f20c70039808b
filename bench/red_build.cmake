kalv_bench(red_build red_build_bench.cpp LIBS kalv_Sas kalv_Err)
target_include_directories(bench_red_build PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
