kalv_bench(qem_window qem_window_bench.cpp LIBS qem_Wobj qem_Gobj)
