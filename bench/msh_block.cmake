# The block part of the mapped-meshing benchmark: bench_mapped_mesh (made by
# mapped_mesh.cmake, which adds msh_block_bench.cpp) gets the block
# fixtures and the volume-mesh checks.
if(TARGET bench_mapped_mesh AND TARGET kalv_test_msh_block)
  target_link_libraries(bench_mapped_mesh PRIVATE kalv_test_msh_block)
endif()
