kalv_bench(zam_solve zam_solve_bench.cpp LIBS zam_core kalv_bench_peer)
# The crack models: the quadratic surface crack shipped in bench/data, and a
# refined penny made from data/penny by the sample builder.
target_compile_definitions(bench_zam_solve PRIVATE KALV_BENCH_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
                           KALV_DATA_DIR="${CMAKE_SOURCE_DIR}/data"
                           KALV_PENNY_SAMPLE="$<TARGET_FILE:kalv_penny_sample>")
add_dependencies(bench_zam_solve kalv_penny_sample)
