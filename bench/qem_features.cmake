kalv_bench(qem_features qem_features_bench.cpp LIBS qem_Red qem_Sas)
target_sources(bench_qem_features PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/qem_boxes.cpp)
target_include_directories(bench_qem_features PRIVATE ${CMAKE_SOURCE_DIR}/tests)
