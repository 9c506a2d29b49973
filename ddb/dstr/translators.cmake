# The generated enumeration translators of enumtext: one source file per
# enumeration of h/data/translators/translators.tsv, the header of their
# enumeration types and the ordered translator list, written into VX_GEN_DIR.

set(DSTR_TRANSLATOR_DATA_DIR ${PROJECT_SOURCE_DIR}/h/data/translators)
set(DSTR_TRANSLATOR_GENERATOR ${PROJECT_SOURCE_DIR}/tools/dstr_translators/gen_dstr_translators.py)

# The list of enumerations decides the names of the outputs: configure again
# when it changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DSTR_TRANSLATOR_DATA_DIR}/translators.tsv)
file(STRINGS ${DSTR_TRANSLATOR_DATA_DIR}/translators.tsv dstr_translator_rows)
list(REMOVE_AT dstr_translator_rows 0)

set(dstr_translator_inputs
  ${DSTR_TRANSLATOR_DATA_DIR}/translators.tsv
  ${DSTR_TRANSLATOR_DATA_DIR}/extra_names.tsv
  ${DSTR_TRANSLATOR_DATA_DIR}/shadowed_names.tsv)
set(dstr_translator_headers
  ${VX_GEN_DIR}/dstr_enum_translators_auto.h
  ${VX_GEN_DIR}/dstr_enum_translator_list_auto.h)
set(dstr_translator_sources)
foreach(row IN LISTS dstr_translator_rows)
  string(REPLACE "\t" ";" fields "${row}")
  list(GET fields 1 enumeration)
  string(TOLOWER "${enumeration}" lower)
  list(APPEND dstr_translator_inputs ${DSTR_TRANSLATOR_DATA_DIR}/${lower}.tsv)
  list(APPEND dstr_translator_sources ${VX_GEN_DIR}/dstr_${lower}_translator_auto.cpp)
endforeach()

add_custom_command(
  OUTPUT ${dstr_translator_headers} ${dstr_translator_sources}
  COMMAND ${Python3_EXECUTABLE} ${DSTR_TRANSLATOR_GENERATOR}
          --data-dir ${DSTR_TRANSLATOR_DATA_DIR} --out-dir ${VX_GEN_DIR}
  DEPENDS ${DSTR_TRANSLATOR_GENERATOR} ${PROJECT_SOURCE_DIR}/tools/genlib.py ${dstr_translator_inputs}
  COMMENT "Generating the enumeration translators"
  VERBATIM)
# Every target that includes the translator header builds after the generator.
add_custom_target(enumtext_translators_gen DEPENDS ${dstr_translator_headers} ${dstr_translator_sources})
add_dependencies(enumtext enumtext_translators_gen)

target_sources(enumtext PRIVATE ${dstr_translator_headers} ${dstr_translator_sources})
