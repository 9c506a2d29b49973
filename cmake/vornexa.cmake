# Shared helpers of the build.

# Adds every subdirectory of the current directory that has a CMakeLists.txt,
# in name order, so that components can be added without touching the parent.
function(vx_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# A deliverable: shared library, hidden visibility, the module tag that names it
# in internal errors (VX_MODULE_TAG) and the shared header directories.
function(vx_add_deliverable name tag)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_compile_definitions(${name} PRIVATE VX_MODULE_TAG="${tag}")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/h ${VX_GEN_DIR})
endfunction()

# A platform stand-in: shared library of its own (one copy of its state per
# process), default visibility as an outside library would export.
function(vx_add_platform name)
  add_library(${name} SHARED ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# A GoogleTest executable; every test runs in its own process.
function(vx_add_test name)
  cmake_parse_arguments(T "" "TAG" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  if(NOT T_TAG)
    set(T_TAG "TEST")
  endif()
  target_compile_definitions(${name} PRIVATE VX_MODULE_TAG="${T_TAG}"
    VX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    VX_TEST_TMP_DIR="${CMAKE_BINARY_DIR}/test_tmp")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/h ${VX_GEN_DIR}
    ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()

# A Google Benchmark executable (built, never run by the test suite).
function(vx_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE VX_MODULE_TAG="BENCH")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/h ${VX_GEN_DIR})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
endfunction()

# A libFuzzer target; its seed corpus is passed on the command line.
function(vx_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_definitions(${name} PRIVATE VX_MODULE_TAG="FUZZ")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/h ${VX_GEN_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# A build step of the sample device database: the tool `name`, built from
# SOURCE on the shared frame of tools/sampledb (module tag TAG), runs with ARGS
# once DEPENDS are there; STAMP is touched after it and the target TARGET
# (built by default) stands for the step.
function(vx_add_sample_build_step name)
  cmake_parse_arguments(S "" "SOURCE;TAG;TARGET;STAMP;COMMENT" "ARGS;DEPENDS;LIBS;INCLUDES" ${ARGN})
  add_executable(${name} ${S_SOURCE})
  target_link_libraries(${name} PRIVATE vx_sample_build partbase ${S_LIBS})
  target_include_directories(${name} PRIVATE ${S_INCLUDES})
  target_compile_definitions(${name} PRIVATE VX_MODULE_TAG="${S_TAG}")
  add_custom_command(
    OUTPUT ${S_STAMP}
    COMMAND ${name} ${S_ARGS}
    COMMAND ${CMAKE_COMMAND} -E touch ${S_STAMP}
    DEPENDS ${name} ${S_DEPENDS}
    COMMENT "${S_COMMENT}")
  add_custom_target(${S_TARGET} ALL DEPENDS ${S_STAMP})
endfunction()

# The generated texts of the sample devices: SCRIPT writes them from the
# registry (h/data) into DIR, published as the global property PROPERTY; the
# files of REGISTRY (globs) and DEPENDS make them again. The stamp
# DIR/.written stands for them.
function(vx_add_sample_texts dir)
  cmake_parse_arguments(T "" "SCRIPT;PROPERTY;COMMENT" "REGISTRY;DEPENDS" ${ARGN})
  set_property(GLOBAL PROPERTY ${T_PROPERTY} ${dir})
  file(GLOB _registry CONFIGURE_DEPENDS ${T_REGISTRY})
  add_custom_command(
    OUTPUT ${dir}/.written
    COMMAND ${Python3_EXECUTABLE} ${T_SCRIPT} ${PROJECT_SOURCE_DIR}/h/data ${dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${dir}/.written
    DEPENDS ${T_SCRIPT} ${PROJECT_SOURCE_DIR}/tools/genlib.py ${T_DEPENDS} ${_registry}
    COMMENT "${T_COMMENT}")
endfunction()
