# The solver files of a meshed box: the command file written, the result
# files read back; and a cge_zam solve of the same kind of model.
kalv_bench(zam_files zam_files_bench.cpp LIBS kalv_Ait kalv_Gbl kalv_test_ait kalv_test_msh)
target_include_directories(bench_zam_files PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(bench_zam_files PRIVATE CGE_ZAM_EXE="$<TARGET_FILE:cge_zam>")
add_dependencies(bench_zam_files cge_zam)
