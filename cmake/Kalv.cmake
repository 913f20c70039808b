# Helpers shared by every module, program, test and benchmark folder.

# kalv_module(<Name> [DEPS <Module>...] [LIBS <lib>...] [EXCLUDE <file>...])
# Builds the static library kalv_<Name> from the .cpp and .c files of the
# calling folder. Headers are included as "<Name>/<header>.h".
function(kalv_module name)
  cmake_parse_arguments(M "" "" "DEPS;LIBS;EXCLUDE;SOURCES" ${ARGN})
  if(M_SOURCES)
    set(srcs ${M_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
                                     ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
    foreach(ex ${M_EXCLUDE})
      list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
    endforeach()
  endif()
  add_library(kalv_${name} STATIC ${srcs})
  target_include_directories(kalv_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  foreach(d ${M_DEPS})
    target_link_libraries(kalv_${name} PUBLIC kalv_${d})
  endforeach()
  if(M_LIBS)
    target_link_libraries(kalv_${name} PUBLIC ${M_LIBS})
  endif()
  # The modules call one another in cycles (program state, display, dialogs,
  # crack objects, analysis model): a cycle of static libraries is repeated
  # on link lines until each chain through it resolves.
  set_property(TARGET kalv_${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
endfunction()

# kalv_tests(<Name> [LIBS <lib>...] [ENV <VAR=value>...] [GUI])
# Builds test_<Name> from the *_test.cpp files of the calling folder and
# registers each GoogleTest case with CTest. With GUI, the executable gets a
# private Xvfb server for its whole run and the label "gui". ENV sets
# environment variables for each test.
function(kalv_tests name)
  cmake_parse_arguments(T "GUI" "" "LIBS;ENV" ${ARGN})
  if(T_GUI)
    set(exe test_${name}_gui)
    set(pattern *_guitest.cpp)
  else()
    set(exe test_${name})
    set(pattern *_test.cpp)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
  add_executable(${exe} ${srcs})
  target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(T_GUI)
    target_link_libraries(${exe} PRIVATE ${T_LIBS} kalv_test_support_gui
                          GTest::gtest GTest::gmock)
    add_test(NAME ${exe} COMMAND ${exe})
    # A GUI binary runs alone, so its X server and the program under test
    # are not starved by the other tests: real events reach the program at
    # the spacing they are sent (a run beside the whole suite once missed a
    # dialog that every run alone opens).
    set_tests_properties(${exe} PROPERTIES LABELS gui TIMEOUT 600 RUN_SERIAL TRUE)
    if(T_ENV)
      set_tests_properties(${exe} PROPERTIES ENVIRONMENT "${T_ENV}")
    endif()
  else()
    target_link_libraries(${exe} PRIVATE ${T_LIBS} kalv_test_support
                          GTest::gtest_main GTest::gmock)
    set(props LABELS unit TIMEOUT 600)
    if(T_ENV)
      list(APPEND props ENVIRONMENT "${T_ENV}")
    endif()
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES ${props})
  endif()
endfunction()
