# A mapping session of the family-8 sample design in which the first atom of
# the carry chain (atom 5) is given a location of its own before the run:
# the project "cluster" (revision rev1) in WORK_DIR; the run's answer and
# errorCode, one "key value" line each.
#
# usage: tclsh u2b2_placed_cluster_session.tcl LIBDIR DESIGNS_DIR WORK_DIR
source [file join [file dirname [info script]] u2b2_session_frame.tcl]

report project [list ::vornexa::project::open_project cluster rev1]
report atoms [list ::vornexa::atoms::read_atom_netlist [file join $designs simbrave01.atoms]]
report initialize u2b2_initialize
report netlist u2b2_read_atom_netlist
report routing [list u2b2_read_re_netlist [file join $designs simbrave01.rcf]]
report placed {u2b2_set_location -atom_id 5 MP_LAB_COMB_X1_Y1_N1}
report run u2b2_run_prototype
puts [list code $::errorCode]
