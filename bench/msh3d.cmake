kalv_bench(msh3d msh3d_bench.cpp LIBS kalv_Msh3D kalv_bench_peer)
target_sources(bench_msh3d PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/tet_check.cpp)
target_include_directories(bench_msh3d PRIVATE ${CMAKE_SOURCE_DIR}/tests)
