# A script that sets one assignment and then fails.
set_global_assignment -name SMART_RECOMPILE ON
proc tcl_error_fail {} { error "deliberate failure in a script" }
tcl_error_fail
set_global_assignment -name VXP_FILE never_set.v
