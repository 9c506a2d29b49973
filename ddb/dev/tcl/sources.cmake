# The Tcl package ::vornexa::device of partbase: the option layer generated
# from h/data/tcl and the hand-written command handlers.
set(_tcl_dir ${CMAKE_CURRENT_LIST_DIR})
set(_tcl_gen ${PROJECT_SOURCE_DIR}/tools/scriptbind/gen_tcl_args.py)
set(_tcl_data ${PROJECT_SOURCE_DIR}/h/data/tcl)

add_custom_command(
  OUTPUT ${VX_GEN_DIR}/dev_tcl_args_auto.h ${VX_GEN_DIR}/dev_tcl_args_auto.cpp
  COMMAND ${Python3_EXECUTABLE} ${_tcl_gen} ${_tcl_data}/tcl_packages.tsv ${_tcl_data}/dev_tcl_commands.tsv
          Ddb ${VX_GEN_DIR}
  DEPENDS ${_tcl_gen} ${PROJECT_SOURCE_DIR}/tools/genlib.py ${_tcl_data}/tcl_packages.tsv
          ${_tcl_data}/dev_tcl_commands.tsv
  COMMENT "Generating the option layer of ::vornexa::device")

target_sources(partbase PRIVATE
  ${_tcl_dir}/dev_tcl.cpp
  ${_tcl_dir}/dev_tcl_report.cpp
  ${_tcl_dir}/dev_tcl_opcond.cpp
  ${VX_GEN_DIR}/dev_tcl_args_auto.cpp
)
target_include_directories(partbase PUBLIC ${_tcl_dir})
target_link_libraries(partbase PUBLIC vx_scriptbind)

# The package index beside the libraries: a stock tclsh finds the package
# through auto_path (or TCLLIBPATH) pointing at the library directory. Every
# library it names is also a dependency of the demo (vx_write_package_index).
vx_write_package_index(${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/pkgIndex.tcl
"# Written by the build: the Tcl packages of this directory.
package ifneeded ::vornexa::device 1.0 [list apply {{dir} {
    load [file join $dir $<TARGET_FILE_NAME:vx_scriptbind>] Scriptbind
    ::vornexa::scriptbind::load_package [file join $dir $<TARGET_FILE_NAME:partbase>] Ddb
}} $dir]
package ifneeded ::vornexa::dbcm 1.0 [list apply {{dir} {
    load [file join $dir $<TARGET_FILE_NAME:vx_scriptbind>] Scriptbind
    ::vornexa::scriptbind::load_package [file join $dir $<TARGET_FILE_NAME:blockintent>] Bcm_device
}} $dir]
package ifneeded ::vornexa::u2b2_cdb 1.0 [list apply {{dir} {
    load [file join $dir $<TARGET_FILE_NAME:vx_scriptbind>] Scriptbind
    ::vornexa::scriptbind::load_package [file join $dir $<TARGET_FILE_NAME:mapnetlist>] U2b2_cdb
    ::vornexa::scriptbind::load_package [file join $dir $<TARGET_FILE_NAME:vx_netlistscript>] Atoms
    ::vornexa::scriptbind::load_package [file join $dir $<TARGET_FILE_NAME:vx_projectctl>] Project
}} $dir]
package ifneeded ::vornexa::u2b2_core 1.0 [list apply {{dir} {
    load [file join $dir $<TARGET_FILE_NAME:vx_scriptbind>] Scriptbind
    ::vornexa::scriptbind::load_package [file join $dir $<TARGET_FILE_NAME:mapdirector>] U2b2_core
}} $dir]
package ifneeded ::vornexa::misc 1.0 [list apply {{dir} {
    load [file join $dir $<TARGET_FILE_NAME:vx_scriptbind>] Scriptbind
    ::vornexa::scriptbind::load_package [file join $dir $<TARGET_FILE_NAME:vx_projectpkg>] Vxprojectpkg
}} $dir]
package ifneeded ::vornexa::project 1.0 [list apply {{dir} {
    load [file join $dir $<TARGET_FILE_NAME:vx_scriptbind>] Scriptbind
    ::vornexa::scriptbind::load_package [file join $dir $<TARGET_FILE_NAME:vx_projectpkg>] Vxprojectpkg
}} $dir]
package ifneeded ::vornexa::project_ui 1.0 [list apply {{dir} {
    load [file join $dir $<TARGET_FILE_NAME:vx_scriptbind>] Scriptbind
    ::vornexa::scriptbind::load_package [file join $dir $<TARGET_FILE_NAME:vx_projectpkg>] Vxprojectpkg
}} $dir]
")
