kalv_bench(qem_files qem_files_bench.cpp LIBS qem_Gobj)
