# One mapping session of the family-8 sample design in a stock tclsh, run in
# WORK_DIR (whose vornexa.ini may switch the IO register dump on): the design
# read and mapped, then the selects of its four IO register and strobe
# blocks (each output register's data-out select, the strobe control
# select), one "key value" line each.
#
# usage: tclsh u2b2_map_ioregdqs_session.tcl LIBDIR DESIGNS_DIR WORK_DIR
source [file join [file dirname [info script]] u2b2_session_frame.tcl]

map_design ioreg simbrave01
report sync dbcm_sync
foreach block {ior_g1_g2_g3_g4 ior_g5_g6_g7_g8 ior_g9_g10_g11_g12 ior_g25_g26_g27_g28} {
    foreach group {x1 x17 x18 x19} {
        foreach top {0 1} {
            set path $block/$group/xioereg_top_${top}_/x1/xir_oreg
            report $path [list get_setting -instance $path -attribute a_rb_dout_sel]
        }
    }
    report $block/x0/x0/xdqs_sel [list get_setting -instance $block/x0/x0/xdqs_sel -attribute a_rb_dqs_ctl_sel]
}
# The timing map: every term of a block's atoms on its leaf's timing port.
foreach {atom port} {205 ITERM::IN_0269 207 ITERM::IN_0269 201 OTERM::REGOUT 209 ITERM::CLK} {
    report timing_${atom} [list get_port_mapping -atom_id $atom -port $port -offset 0 -timing]
}
report timing_coverage {run_port_map_check -timing}
