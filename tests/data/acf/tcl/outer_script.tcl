# A plain script that names an include file: the include file runs nested,
# then the script goes on in its own context.
set_global_assignment -name SMART_RECOMPILE ON
set_global_assignment -name VNP_FILE [file join [file dirname [info script]] ip_core.vnp]
set_global_assignment -name VXP_FILE after_nested.v
