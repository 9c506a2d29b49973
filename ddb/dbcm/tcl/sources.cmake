# The Tcl package ::vornexa::dbcm of blockintent: the option layer generated
# from h/data/tcl and the hand-written command handlers.
set(_dbcm_tcl_dir ${CMAKE_CURRENT_LIST_DIR})
set(_dbcm_tcl_gen ${PROJECT_SOURCE_DIR}/tools/scriptbind/gen_tcl_args.py)
set(_dbcm_tcl_data ${PROJECT_SOURCE_DIR}/h/data/tcl)

add_custom_command(
  OUTPUT ${VX_GEN_DIR}/dbcm_tcl_args_auto.h ${VX_GEN_DIR}/dbcm_tcl_args_auto.cpp
  COMMAND ${Python3_EXECUTABLE} ${_dbcm_tcl_gen} ${_dbcm_tcl_data}/tcl_packages.tsv
          ${_dbcm_tcl_data}/dbcm_tcl_commands.tsv Bcm_device ${VX_GEN_DIR}
  DEPENDS ${_dbcm_tcl_gen} ${PROJECT_SOURCE_DIR}/tools/genlib.py ${_dbcm_tcl_data}/tcl_packages.tsv
          ${_dbcm_tcl_data}/dbcm_tcl_commands.tsv
  COMMENT "Generating the option layer of ::vornexa::dbcm")

target_sources(blockintent PRIVATE
  ${_dbcm_tcl_dir}/dbcm_tcl_impl.cpp
  ${VX_GEN_DIR}/dbcm_tcl_args_auto.cpp
)
target_include_directories(blockintent PUBLIC ${_dbcm_tcl_dir})
target_link_libraries(blockintent PUBLIC vx_scriptbind)
