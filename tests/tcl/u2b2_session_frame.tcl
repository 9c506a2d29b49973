# The frame of the mapping session scripts (sourced first): LIBDIR,
# DESIGNS_DIR and WORK_DIR are the first three arguments; the packages are
# loaded and imported and the session runs in WORK_DIR. `report` prints one
# "key value" line (a failure as "error: <text>"); `map_design` opens the
# project (revision rev1), reads the device's sample design and maps it.
lassign $argv libdir designs work
set designs [file normalize $designs]
lappend auto_path [file normalize $libdir]
package require ::vornexa::dbcm
package require ::vornexa::u2b2_cdb
package require ::vornexa::u2b2_core
namespace import ::vornexa::dbcm::* ::vornexa::u2b2_cdb::* ::vornexa::u2b2_core::*
cd $work

proc report {key script} {
    if {[catch {uplevel #0 $script} result]} { set result "error: $result" }
    puts [list $key $result]
}

proc map_design {project device} {
    report project [list ::vornexa::project::open_project $project rev1]
    report atoms [list ::vornexa::atoms::read_atom_netlist [file join $::designs $device.atoms]]
    report initialize u2b2_initialize
    report netlist u2b2_read_atom_netlist
    report routing [list u2b2_read_re_netlist [file join $::designs $device.rcf]]
    report run u2b2_run_prototype
}
