# One mapping session of the family-41 sample design's clock tiles and
# transceivers in a stock tclsh, in WORK_DIR (whose vornexa.ini switches the
# family's logic, memory and UIB blocks off and sets the transceiver
# switches): the design read, mapped and its chips written into the project
# database; then, one "key value" line each, the clock tiles' settings, the
# transceiver atoms' port maps of both kinds, the port-map check and the
# transceivers' RPI bits.
#
# usage: tclsh u2b2_map_clock_session.tcl LIBDIR DESIGNS_DIR WORK_DIR
source [file join [file dirname [info script]] u2b2_session_frame.tcl]

map_design sample caldrix01
report chips {glob -tails -directory db *}
foreach kind {top_level timing} {
    report coverage_$kind [list run_port_map_check -$kind]
    # The transceiver atoms' inputs and outputs, the clock buffers' ports.
    foreach {atom port} {150 ITERM::CLK0 150 ITERM::RESET_N 150 ITERM::SERIAL_IN 150 OTERM::SERIAL_OUT
                         151 ITERM::CLK 151 OTERM::STATUS_OUT 152 ITERM::CLK 152 ITERM::RESET_N 152 OTERM::DATAOUT
                         153 ITERM::CLK0 153 ITERM::SERIAL_IN 130 ITERM::CLK 130 ITERM::ENA 130 OTERM::DATAOUT
                         131 ITERM::CLK 131 OTERM::DATAOUT 132 ITERM::CLK 132 OTERM::DATAOUT 133 ITERM::CLK} {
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
