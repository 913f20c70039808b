# The renderer's processor stage (transform, clip, shade, depth sort) and the
# Warnock redraw against the painter's on a private Xvfb.
# The comparison renderer lives with the tests; without it there is no bench.
if(NOT EXISTS ${CMAKE_SOURCE_DIR}/tests/Tdg/fallback)
  return()
endif()
if(NOT TARGET kalv_tdg_fallback)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/Tdg/fallback ${CMAKE_BINARY_DIR}/bench/tdg_fallback EXCLUDE_FROM_ALL)
endif()
kalv_bench(tdg_render tdg_render_bench.cpp LIBS kalv_Tdg kalv_tdg_fallback Xt X11)
target_sources(bench_tdg_render PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/xvfb.cpp)
target_include_directories(bench_tdg_render PRIVATE ${CMAKE_SOURCE_DIR}/tests)
