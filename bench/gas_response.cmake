kalv_bench(gas_response gas_response_bench.cpp LIBS kalv_Gas)
target_include_directories(bench_gas_response PRIVATE ${CMAKE_SOURCE_DIR}/tests)
