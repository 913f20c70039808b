kalv_bench(point_location point_location_bench.cpp LIBS kalv_Elc)
target_sources(bench_point_location PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/mrp_query_form.cpp)
target_include_directories(bench_point_location PRIVATE ${CMAKE_SOURCE_DIR}/tests)
