# An old script: an obsolete setting and an include argument given by hand
# are dropped as the settings reader drops such lines; the script goes on.
set_global_assignment -name ADV_NETLIST_OPT_FIT_LE_DUPLICATION ON
set_global_assignment -name VXP_FILE hand.v -vnp hand.vnp
set_global_assignment -name SMART_RECOMPILE ON
