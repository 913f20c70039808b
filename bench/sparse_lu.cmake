kalv_bench(sparse_lu sparse_lu_bench.cpp LIBS zam_core)
