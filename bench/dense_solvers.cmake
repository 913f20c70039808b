# zam_core brings LAPACK (OpenBLAS when installed).
kalv_bench(dense_solvers dense_solvers_bench.cpp LIBS zam_core)
