kalv_bench(sparse_entry sparse_entry_bench.cpp LIBS zam_core)
