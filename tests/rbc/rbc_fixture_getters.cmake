# The getters of a fixture table holding the shapes that the shipped tables do
# not use yet, with test gates in place of the device-status gates; tests and
# fuzzers load it as they load legalrules.
if(NOT TARGET rbc_fixture_getters)
  add_library(rbc_fixture_getters SHARED ${PROJECT_SOURCE_DIR}/tests/rbc/rbc_test_gates.cpp)
  set_target_properties(rbc_fixture_getters PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(rbc_fixture_getters PRIVATE ${PROJECT_SOURCE_DIR}/h ${VX_GEN_DIR}
    ${PROJECT_SOURCE_DIR}/db/rbc)
  target_link_libraries(rbc_fixture_getters PRIVATE vx_widetime vx_heapsvc vx_diagpost)
  rbc_add_generated_getters(rbc_fixture_getters ${PROJECT_SOURCE_DIR}/tests/data/rbc/fixture_tables
    ${PROJECT_BINARY_DIR}/tests/rbc/fixture rbc_fixture)
endif()
