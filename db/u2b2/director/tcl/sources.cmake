# The Tcl package ::vornexa::u2b2_core of mapdirector: the option layer
# generated from h/data/tcl and the hand-written command bodies.
set(_u2b2_core_tcl_dir ${CMAKE_CURRENT_LIST_DIR})
set(_u2b2_core_tcl_gen ${PROJECT_SOURCE_DIR}/tools/scriptbind/gen_tcl_args.py)
set(_u2b2_core_tcl_data ${PROJECT_SOURCE_DIR}/h/data/tcl)

add_custom_command(
  OUTPUT ${VX_GEN_DIR}/u2b2_core_tcl_args_auto.h ${VX_GEN_DIR}/u2b2_core_tcl_args_auto.cpp
  COMMAND ${Python3_EXECUTABLE} ${_u2b2_core_tcl_gen} ${_u2b2_core_tcl_data}/tcl_packages.tsv
          ${_u2b2_core_tcl_data}/u2b2_core_tcl_commands.tsv U2b2_core ${VX_GEN_DIR}
  DEPENDS ${_u2b2_core_tcl_gen} ${PROJECT_SOURCE_DIR}/tools/genlib.py ${_u2b2_core_tcl_data}/tcl_packages.tsv
          ${_u2b2_core_tcl_data}/u2b2_core_tcl_commands.tsv
  COMMENT "Generating the option layer of ::vornexa::u2b2_core")

target_sources(mapdirector PRIVATE
  ${_u2b2_core_tcl_dir}/u2b2_core_tcl_impl.cpp
  ${VX_GEN_DIR}/u2b2_core_tcl_args_auto.cpp
)
target_link_libraries(mapdirector PUBLIC vx_scriptbind)
