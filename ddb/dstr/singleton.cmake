# The translator singleton, its exported lookups and the part constants,
# generated from the enumeration registry in h/data (one TSV file per
# enumeration).  The generator checks the registry first and stops the build
# with a message naming the file and line when a rule does not hold.
set(DSTR_REGISTRY_DIR ${PROJECT_SOURCE_DIR}/h/data)
set(DSTR_GENERATOR ${PROJECT_SOURCE_DIR}/tools/dstr/gen_dstr_translator.py)
file(GLOB DSTR_REGISTRY_FILES CONFIGURE_DEPENDS ${DSTR_REGISTRY_DIR}/*.tsv)

set(DSTR_SINGLETON_OUTPUTS
  ${VX_GEN_DIR}/dstr_translator_enums_auto.h
  ${VX_GEN_DIR}/dstr_dev_part_enum_auto.h
  ${VX_GEN_DIR}/dstr_dev_part_enum_auto.cpp
  ${VX_GEN_DIR}/dstr_translator_functions_auto.h
  ${VX_GEN_DIR}/dstr_translator_auto.h
  ${VX_GEN_DIR}/dstr_translator_auto.cpp)

add_custom_command(
  OUTPUT ${DSTR_SINGLETON_OUTPUTS}
  COMMAND Python3::Interpreter ${DSTR_GENERATOR} --registry ${DSTR_REGISTRY_DIR} --out ${VX_GEN_DIR}
  DEPENDS ${DSTR_GENERATOR} ${PROJECT_SOURCE_DIR}/tools/genlib.py ${PROJECT_SOURCE_DIR}/tools/dstr/registry_rules.py ${DSTR_REGISTRY_FILES}
  COMMENT "Checking the enumeration registry and generating the translator singleton"
  VERBATIM)
add_custom_target(dstr_singleton_sources DEPENDS ${DSTR_SINGLETON_OUTPUTS})

target_sources(enumtext PRIVATE
  ${VX_GEN_DIR}/dstr_translator_auto.cpp
  ${VX_GEN_DIR}/dstr_dev_part_enum_auto.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dstr_translator.h)
add_dependencies(enumtext dstr_singleton_sources)
