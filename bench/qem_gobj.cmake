kalv_bench(qem_gobj qem_gobj_bench.cpp LIBS qem_Gobj)
