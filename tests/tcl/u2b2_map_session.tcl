# One mapping session of the family-8 sample design in a stock tclsh, as a
# user runs it: the project "sample" (revision rev1) in WORK_DIR, the design
# read, mapped and its chips written into the project database; then the
# port-map check, a port mapping and the settings of the mapped chip, one
# "key value" line each.
#
# usage: tclsh u2b2_map_session.tcl LIBDIR DESIGNS_DIR WORK_DIR
source [file join [file dirname [info script]] u2b2_session_frame.tcl]

map_design sample simbrave01
report chips {glob -tails -directory db *}
report coverage {run_port_map_check -top_level}
# The connected inputs of the logic block's atoms (cells, registers, the carry chain's adders).
foreach {atom port} {1 DATAA 3 DATAIN 4 DATAIN 5 DATAA 5 CARRY_IN 6 CARRY_IN 7 CARRY_IN} {
    report map_${atom}_$port [list get_port_mapping -atom_id $atom -port ITERM::$port -offset 0 -top_level]
}
report sync dbcm_sync
foreach attribute {xale0__xlut__lut_mode xale0__xleout0__leout0 xale9__xleout1__leout1} {
    report $attribute [list get_setting -instance la_lab_x1_y1 -attribute $attribute]
}
foreach attribute {CGA_ENUM_MM_M10K_XCORE_MUX__XCORE__M10K_TRUE_DUAL_PORT
                   CGA_ENUM_MM_M10K_XCORE_MUX__XCORE__M10K_PACK_MODE} {
    report $attribute [list get_setting -instance mm_m10k_x1_y1 -attribute $attribute]
}
