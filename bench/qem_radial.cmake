kalv_bench(qem_radial qem_radial_bench.cpp LIBS qem_Red qem_Sas)
