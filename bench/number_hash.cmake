kalv_bench(number_hash number_hash_bench.cpp LIBS kalv_Utl)
