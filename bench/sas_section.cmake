kalv_bench(sas_section sas_section_bench.cpp LIBS kalv_Sas)
