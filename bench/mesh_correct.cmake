# The quality correction of every unstructured surface mesh.
kalv_bench(mesh_correct mesh_correct_bench.cpp LIBS kalv_Gbl kalv_test_msh kalv_test_geo)
target_include_directories(bench_mesh_correct PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
