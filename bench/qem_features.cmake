kalv_bench(qem_features qem_features_bench.cpp LIBS qem_Red qem_Sas)
