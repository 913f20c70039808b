kalv_bench(red_edit red_edit_bench.cpp LIBS kalv_Sas kalv_Err)
target_include_directories(bench_red_edit PRIVATE ${CMAKE_SOURCE_DIR}/src)
