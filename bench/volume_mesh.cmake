# Volume meshing: pyramid caps on boxes of quadrilaterals, and layer
# sweeps of a square source surface, with Gmsh's extrusion beside them.
kalv_bench(volume_mesh volume_mesh_bench.cpp LIBS kalv_Msh kalv_test_msh kalv_test_msh_block kalv_bench_peer)
target_include_directories(bench_volume_mesh PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
