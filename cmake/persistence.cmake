# The generated persistence scheme: vx_generate_persistence(TARGET <lib>
# [NAME <name>] DECLS <files>) runs tools/pdb/pdb_gen.py over the declaration
# files of <lib>'s persisted classes and adds the generated sources
# ${VX_GEN_DIR}/<name>__pdb_auto.cpp (transfer functions, layout hashes and the
# registration function <name>_pdb_register_classes) and <name>__pdbg_auto.cpp
# (the is_auto_match_pdb_xfr stubs) to <lib>; <name>__pdb_auto.h holds the
# members of class templates and the registration function's declaration.
# <name> defaults to <lib>.
function(vx_generate_persistence)
  cmake_parse_arguments(P "" "TARGET;NAME" "DECLS" ${ARGN})
  if(NOT P_TARGET)
    message(FATAL_ERROR "vx_generate_persistence: TARGET is required")
  endif()
  if(NOT P_NAME)
    set(P_NAME ${P_TARGET})
  endif()
  set(decls)
  foreach(d IN LISTS P_DECLS)
    get_filename_component(abs ${d} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND decls ${abs})
  endforeach()
  set(gen ${PROJECT_SOURCE_DIR}/tools/pdb/pdb_gen.py)
  set(outs ${VX_GEN_DIR}/${P_NAME}__pdb_auto.h ${VX_GEN_DIR}/${P_NAME}__pdb_auto.cpp
           ${VX_GEN_DIR}/${P_NAME}__pdbg_auto.cpp)
  add_custom_command(
    OUTPUT ${outs}
    COMMAND ${Python3_EXECUTABLE} ${gen} --name ${P_NAME} --out-dir ${VX_GEN_DIR} ${decls}
    DEPENDS ${gen} ${PROJECT_SOURCE_DIR}/tools/genlib.py ${decls}
    COMMENT "Generating the persistence of ${P_NAME}"
    VERBATIM)
  add_custom_target(${P_NAME}_pdb_gen DEPENDS ${outs})
  add_dependencies(${P_TARGET} ${P_NAME}_pdb_gen)
  target_sources(${P_TARGET} PRIVATE ${outs})
  target_include_directories(${P_TARGET} PUBLIC ${VX_GEN_DIR})
endfunction()
