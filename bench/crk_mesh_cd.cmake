kalv_bench(crk_mesh_cd crk_mesh_cd_bench.cpp LIBS kalv_Gbl kalv_CrkObj kalv_Sas kalv_Err)
target_include_directories(bench_crk_mesh_cd PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
