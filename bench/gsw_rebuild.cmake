# The model display's rebuild and redraw of the mesh level.
kalv_bench(gsw_rebuild gsw_rebuild_bench.cpp LIBS kalv_Gsw kalv_Gbl kalv_test_msh_block kalv_test_geo Xt X11)
target_sources(bench_gsw_rebuild PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/gsw_rebuild_window.cpp
               ${CMAKE_SOURCE_DIR}/tests/support/xvfb.cpp)
target_include_directories(bench_gsw_rebuild PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src
                           ${CMAKE_CURRENT_SOURCE_DIR})
