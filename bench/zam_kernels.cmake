kalv_bench(zam_kernels zam_kernels_bench.cpp LIBS zam_core)
