# The Tcl package ::vornexa::u2b2_cdb of mapnetlist: the option layer generated
# from h/data/tcl and the hand-written interface object and command bodies.
set(_u2b2_cdb_tcl_dir ${CMAKE_CURRENT_LIST_DIR})
set(_u2b2_cdb_tcl_gen ${PROJECT_SOURCE_DIR}/tools/scriptbind/gen_tcl_args.py)
set(_u2b2_cdb_tcl_data ${PROJECT_SOURCE_DIR}/h/data/tcl)

add_custom_command(
  OUTPUT ${VX_GEN_DIR}/u2b2_cdb_tcl_args_auto.h ${VX_GEN_DIR}/u2b2_cdb_tcl_args_auto.cpp
  COMMAND ${Python3_EXECUTABLE} ${_u2b2_cdb_tcl_gen} ${_u2b2_cdb_tcl_data}/tcl_packages.tsv
          ${_u2b2_cdb_tcl_data}/u2b2_cdb_tcl_commands.tsv U2b2_cdb ${VX_GEN_DIR}
  DEPENDS ${_u2b2_cdb_tcl_gen} ${PROJECT_SOURCE_DIR}/tools/genlib.py ${_u2b2_cdb_tcl_data}/tcl_packages.tsv
          ${_u2b2_cdb_tcl_data}/u2b2_cdb_tcl_commands.tsv
  COMMENT "Generating the option layer of ::vornexa::u2b2_cdb")

target_sources(mapnetlist PRIVATE
  ${_u2b2_cdb_tcl_dir}/u2b2_cdb_tcl_impl.cpp
  ${VX_GEN_DIR}/u2b2_cdb_tcl_args_auto.cpp
)
target_include_directories(mapnetlist PUBLIC ${_u2b2_cdb_tcl_dir})
target_link_libraries(mapnetlist PUBLIC vx_scriptbind vx_netlistscript vx_projectctl vx_flowfacade vx_placenames
  vx_routeconstraints vx_opcondtiming)
