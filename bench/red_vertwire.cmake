kalv_bench(red_vertwire red_vertwire_bench.cpp LIBS kalv_Sas kalv_Err)
target_include_directories(bench_red_vertwire PRIVATE ${CMAKE_SOURCE_DIR}/src)
