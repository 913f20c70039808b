# One face meshed through the automatic driver's unstructured step: beside
# the mesher's own benchmarks when they are built, else on its own.
if(TARGET bench_surface_mesh)
  target_sources(bench_surface_mesh PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/surface_mesh_auto.cpp)
  target_link_libraries(bench_surface_mesh PRIVATE kalv_Msh kalv_test_msh)
  target_include_directories(bench_surface_mesh PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
else()
  kalv_bench(surface_mesh_auto surface_mesh_auto.cpp LIBS kalv_Msh kalv_test_msh)
  target_include_directories(bench_surface_mesh_auto PRIVATE ${CMAKE_SOURCE_DIR}/tests
                             ${CMAKE_SOURCE_DIR}/src)
endif()
