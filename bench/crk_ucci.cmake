kalv_bench(crk_ucci crk_ucci_bench.cpp LIBS kalv_CrkObj)
