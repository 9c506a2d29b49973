# One mapping session of the family-41 sample design's clock tiles and
# transceivers in a stock tclsh, in WORK_DIR (whose vornexa.ini switches the
# family's logic, memory and UIB blocks off and sets the transceiver
# switches): the design read, mapped and its chips written into the project
# database; then, one "key value" line each, the clock tiles' settings, the
# transceiver atoms' port maps of both kinds, the port-map check and the
# transceivers' RPI bits.
#
# usage: tclsh u2b2_map_clock_session.tcl LIBDIR DESIGNS_DIR WORK_DIR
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

report project {::vornexa::project::open_project sample rev1}
report atoms [list ::vornexa::atoms::read_atom_netlist [file join $designs caldrix01.atoms]]
report initialize u2b2_initialize
report netlist u2b2_read_atom_netlist
report routing [list u2b2_read_re_netlist [file join $designs caldrix01.rcf]]
report run u2b2_run_prototype
report chips {glob -tails -directory db *}
foreach kind {top_level timing} {
    report coverage_$kind [list run_port_map_check -$kind]
    # The transceiver atoms' connected inputs and driving outputs.
    foreach {atom port} {150 ITERM::CLK0 150 ITERM::RESET_N 150 ITERM::SERIAL_IN 151 ITERM::CLK 151 OTERM::STATUS_OUT
                         152 ITERM::CLK 152 ITERM::RESET_N 153 ITERM::CLK0 130 OTERM::DATAOUT} {
        report map_${kind}_${atom}_$port [list get_port_mapping -atom_id $atom -port $port -offset 0 -$kind]
    }
}
report sync dbcm_sync
# Every setting of the clock tiles and their sub-blocks, a line each.
foreach tile {cc_dcm_io_t cc_dcm_io_m_2 cc_dcm_io_b_0 cc_dcm_io_b_1} {
    foreach entry [lsort [get_instance_settings -instance ${tile}_x1_y1]] {
        puts [list setting ${tile}_x1_y1 {*}$entry]
    }
}
foreach instance {hssi_tile_x1_y1 hd_zelpe3_hip_x1_y1 pm_tx_rx_x1_y1} {
    report rpi_$instance [list get_instance_rpi_settings -instance $instance]
}
