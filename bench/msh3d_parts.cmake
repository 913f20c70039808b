kalv_bench(msh3d_parts msh3d_parts_bench.cpp LIBS kalv_Msh3D)
