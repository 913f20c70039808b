# The face collector's SELECT ALL, "Select All Visible" and FINISH on slabs
# of 10^3 to 10^5 faces.
kalv_bench(col_picks col_picks_bench.cpp LIBS kalv_ColPick kalv_Gbl kalv_test_geo kalv_Err)
target_include_directories(bench_col_picks PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
