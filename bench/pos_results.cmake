# Principal stresses against LAPACK, and point values, normal tractions and
# crack openings on boundary-element result meshes of growing size.
find_package(LAPACK REQUIRED)
kalv_bench(pos_results pos_results_bench.cpp LIBS kalv_Pos kalv_test_ait ${LAPACK_LIBRARIES})
target_include_directories(bench_pos_results PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(bench_pos_results PRIVATE KALV_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
