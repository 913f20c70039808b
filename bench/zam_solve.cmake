kalv_bench(zam_solve zam_solve_bench.cpp LIBS zam_core)
