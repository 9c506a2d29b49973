# One mapping session of the family-8 sample design in a stock tclsh, run in
# WORK_DIR (whose vornexa.ini may switch the IO register dump on): the design
# read and mapped, then the selects of the IO register and strobe block
# "ior_g1_g2_g3_g4" (each output register's data-out select, the strobe
# control select), one "key value" line each.
#
# usage: tclsh u2b2_map_ioregdqs_session.tcl LIBDIR DESIGNS_DIR WORK_DIR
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

report project {::vornexa::project::open_project ioreg rev1}
report atoms [list ::vornexa::atoms::read_atom_netlist [file join $designs simbrave01.atoms]]
report initialize u2b2_initialize
report netlist u2b2_read_atom_netlist
report routing [list u2b2_read_re_netlist [file join $designs simbrave01.rcf]]
report run u2b2_run_prototype
report sync dbcm_sync
foreach group {x1 x17 x18 x19} {
    foreach top {0 1} {
        set path ior_g1_g2_g3_g4/$group/xioereg_top_${top}_/x1/xir_oreg
        report $path [list get_setting -instance $path -attribute a_rb_dout_sel]
    }
}
report ior_g1_g2_g3_g4/x0/x0/xdqs_sel \
    {get_setting -instance ior_g1_g2_g3_g4/x0/x0/xdqs_sel -attribute a_rb_dqs_ctl_sel}
