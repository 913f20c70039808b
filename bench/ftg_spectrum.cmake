kalv_bench(ftg_spectrum ftg_spectrum_bench.cpp LIBS kalv_Ftg)
