kalv_bench(odc_send odc_send_bench.cpp LIBS kalv_Odcp)
