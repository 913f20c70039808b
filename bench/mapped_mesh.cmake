# Mapped meshing: a face of N x N quadrilaterals (and a block of bricks when
# its source is there), Gmsh's transfinite meshing beside them.
kalv_bench(mapped_mesh mapped_mesh_bench.cpp LIBS kalv_Msh kalv_test_msh kalv_bench_peer)
target_include_directories(bench_mapped_mesh PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/msh_block_bench.cpp)
  target_sources(bench_mapped_mesh PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/msh_block_bench.cpp)
endif()
