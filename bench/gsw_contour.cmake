# Contour build on plates of 10^4 and 10^5 elements with stored results:
# patches smoothed and unsmoothed, and the band cutting of all patches.
kalv_bench(gsw_contour gsw_contour_bench.cpp LIBS kalv_Gsw kalv_Ctr kalv_test_ait)
target_include_directories(bench_gsw_contour PRIVATE ${CMAKE_SOURCE_DIR}/tests)
