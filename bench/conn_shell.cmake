# The neutral mesh of a block of 10^4 to 10^6 bricks to its boundary-shell
# model.
kalv_bench(conn_shell conn_shell_bench.cpp LIBS qem_Trn kalv_test_support)
target_include_directories(bench_conn_shell PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
