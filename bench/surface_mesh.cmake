# The unstructured surface mesher on a square and a plate with a hole, by
# element count, triangles and quadrilaterals; Gmsh's Frontal-Delaunay on
# the same boundary points beside it.
kalv_bench(surface_mesh surface_mesh_bench.cpp LIBS kalv_Msh kalv_test_msh kalv_bench_peer)
target_include_directories(bench_surface_mesh PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
