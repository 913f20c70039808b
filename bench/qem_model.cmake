kalv_bench(qem_model qem_model_bench.cpp LIBS qem_Gobj)
