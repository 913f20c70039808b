kalv_bench(iges iges_bench.cpp LIBS qem_Iges)
