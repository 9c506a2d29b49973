# Shared helpers of the build.

# Where internal errors come from: every translation unit names its files by
# their path inside the repository (__FILE__ of db/rbc/rbc_hssi_util.cpp is
# "db/rbc/rbc_hssi_util.cpp", of a generated source build/h/x_auto.cpp
# "h/x_auto.cpp"), the same on every machine. The compiler sees absolute
# paths, or paths relative to the build directory when ccache rewrites them;
# the build directory's prefix follows the source tree's so that it wins
# inside a source tree that holds it (the compilers take the last or the
# longest matching prefix).
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/= -fmacro-prefix-map=${PROJECT_BINARY_DIR}/=)
file(RELATIVE_PATH _vx_source_from_build ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
string(REGEX REPLACE "/+$" "" _vx_source_from_build "${_vx_source_from_build}")
if(_vx_source_from_build)
  add_compile_options(-fmacro-prefix-map=${_vx_source_from_build}/=)
endif()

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
  # Parameterised tests are named by their name generators, never by the
  # printed bytes of their parameters.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

# A Google Benchmark executable (built, never run by the test suite).
function(vx_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE VX_MODULE_TAG="BENCH")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/h ${VX_GEN_DIR})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_compile_definitions(${name} PRIVATE VX_PROCESS_SCRATCH_ROOT="${CMAKE_BINARY_DIR}/bench_tmp")
endfunction()

# A libFuzzer target; its seed corpus is passed on the command line.
function(vx_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_definitions(${name} PRIVATE VX_MODULE_TAG="FUZZ" VX_PROCESS_SCRATCH_ROOT="${CMAKE_BINARY_DIR}/fuzz_tmp")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/h ${VX_GEN_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  # (Run by hand or by tools/run_fuzz_targets.sh, never by ctest.)
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/vx_asan_defaults.c)
  target_compile_definitions(${name} PRIVATE VX_ASAN_OPTIONS="${VX_ASAN_OPTIONS}")
endfunction()

# The runner of the build's own tool steps (tools/build_step.py): the tool
# runs without the leak checker, and a run that does not answer 0 fails the
# step and removes the outputs and stamp it names, so that the next build runs
# it again instead of taking a half result for a finished one. Use it as
#   COMMAND ${VX_BUILD_STEP} --output FILE... [--stamp FILE] -- $<TARGET_FILE:tool> ARGS
set(VX_BUILD_STEP ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/build_step.py)

# A build step of the sample device database: the tool `name`, built from
# SOURCE on the shared frame of tools/sampledb (module tag TAG), runs with ARGS
# once DEPENDS are there; STAMP is touched after it answered 0 (and removed
# when it did not), and the target TARGET (built by default) stands for the
# step.
function(vx_add_sample_build_step name)
  cmake_parse_arguments(S "" "SOURCE;TAG;TARGET;STAMP;COMMENT" "ARGS;DEPENDS;LIBS;INCLUDES" ${ARGN})
  add_executable(${name} ${S_SOURCE})
  target_link_libraries(${name} PRIVATE vx_sample_build partbase ${S_LIBS})
  target_include_directories(${name} PRIVATE ${S_INCLUDES})
  target_compile_definitions(${name} PRIVATE VX_MODULE_TAG="${S_TAG}")
  add_custom_command(
    OUTPUT ${S_STAMP}
    COMMAND ${VX_BUILD_STEP} --stamp ${S_STAMP} -- $<TARGET_FILE:${name}> ${S_ARGS}
    DEPENDS ${name} ${PROJECT_SOURCE_DIR}/tools/build_step.py ${S_DEPENDS}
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

# Writes the Tcl package index FILE (CONTENT, with generator expressions) and
# publishes every target whose file it names ($<TARGET_FILE_NAME:target>) as
# the global property VX_TCL_PACKAGE_TARGETS: the libraries a tclsh loads
# through that index, which the demo depends on, so that a package added to
# the index cannot be missing from the demo's build.
function(vx_write_package_index file content)
  file(GENERATE OUTPUT ${file} CONTENT "${content}")
  string(REGEX MATCHALL [[\$<TARGET_FILE_NAME:[A-Za-z0-9_]+>]] _refs "${content}")
  set(_targets "")
  foreach(_ref IN LISTS _refs)
    string(REGEX REPLACE [[^\$<TARGET_FILE_NAME:([A-Za-z0-9_]+)>$]] "\\1" _target "${_ref}")
    list(APPEND _targets ${_target})
  endforeach()
  list(REMOVE_DUPLICATES _targets)
  set_property(GLOBAL APPEND PROPERTY VX_TCL_PACKAGE_TARGETS ${_targets})
endfunction()

# A stock tclsh is not instrumented: under the sanitizers it must load their
# runtimes first, or the instrumented packages cannot start in it. VX_TCLSH_ENV
# holds the NAME=VALUE entries to run it with (empty in a plain build); what
# tclsh itself leaves at exit is not ours to report. The build's own tclsh
# steps run it through VX_BUILD_STEP, without the leak checker.
set(VX_TCLSH_ENV "")
if(VORNEXA_SANITIZE OR VORNEXA_FUZZ)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # clang's shared AddressSanitizer runtime carries the UndefinedBehaviorSanitizer one.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER}
                    -print-file-name=libclang_rt.asan-${CMAKE_SYSTEM_PROCESSOR}.so
                    OUTPUT_VARIABLE _vx_preload OUTPUT_STRIP_TRAILING_WHITESPACE)
  else()
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                    OUTPUT_VARIABLE _vx_asan OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libubsan.so
                    OUTPUT_VARIABLE _vx_ubsan OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(_vx_preload "${_vx_asan}:${_vx_ubsan}")
  endif()
  set(VX_TCLSH_ENV "LD_PRELOAD=${_vx_preload}"
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tcl/lsan_tclsh.supp")
endif()

# The AddressSanitizer options every instrumented process of the suite runs
# with (empty in a plain build): the test suite sets them in ctest's own
# environment (tests/CMakeLists.txt), the fuzz targets carry them as their
# defaults (fuzz/vx_asan_defaults.c).
#
# intercept_tls_get_addr=0: the runtimes of g++ 12 and clang 14 record each
# dynamic thread-local block a process takes (a library loaded with dlopen
# that has thread_local data, as every Tcl package of ours is in tclsh) and
# guess its bounds from the 16 bytes before it when it starts 16 bytes into a
# page, a layout of glibc 2.19 to 2.24. glibc 2.25 and later take the block
# with malloc, so those bytes are the allocator's chunk header, whose second
# word is the id of the allocating stack: the leak checker then scans from an
# address near zero and its tracer dies ("Tracer caught signal 11:
# addr=0x..."), in a process whose heap happens to put the block there.
# Every other such block is recorded with size 0 and never scanned, and the
# blocks stay reachable through glibc's own table of them, so leaving them
# unrecorded loses no leak check (tests/sanitizer shows both).
set(VX_ASAN_OPTIONS "")
if(VORNEXA_SANITIZE OR VORNEXA_FUZZ)
  set(VX_ASAN_OPTIONS "intercept_tls_get_addr=0")
endif()
