find_package(LAPACK)
if(LAPACK_FOUND)
  kalv_bench(dense_solvers dense_solvers_bench.cpp LIBS zam_core ${LAPACK_LIBRARIES})
endif()
