kalv_bench(kdtree kdtree_bench.cpp LIBS kalv_Geo)
