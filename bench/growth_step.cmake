# One step of the boundary-element growth loop on the penny sample, phase by
# phase, with the built solver and with the fake one.
kalv_bench(growth_step growth_step_bench.cpp LIBS kalv_test_support kalv_Gbl kalv_CrkObj kalv_Err)
target_include_directories(bench_growth_step PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(bench_growth_step PRIVATE KALV_DATA_DIR="${CMAKE_SOURCE_DIR}/data"
                           CGE_ZAM_DIR="$<TARGET_FILE_DIR:cge_zam>"
                           KALV_FAKEZAM_DIR="${CMAKE_BINARY_DIR}/tests/support/fakezam")
add_dependencies(bench_growth_step cge_zam)
if(TARGET kalv_zam_fake_growth)
  add_dependencies(bench_growth_step kalv_zam_fake_growth)
endif()
