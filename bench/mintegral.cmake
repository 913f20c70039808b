kalv_bench(mintegral mintegral_bench.cpp LIBS kalv_CrkObj)
target_sources(bench_mintegral PRIVATE
               ${CMAKE_SOURCE_DIR}/tests/support/ring_template.cpp
               ${CMAKE_SOURCE_DIR}/tests/support/williams_field.cpp)
target_include_directories(bench_mintegral PRIVATE ${CMAKE_SOURCE_DIR}/tests)
