# One mapping session of the family-41 sample design in a stock tclsh, run in
# WORK_DIR (whose vornexa.ini chooses the modules): the design read and
# mapped, then every setting of the UIB's tree below "ui_uib_x1_y1", one
# "path attribute value" line each in the tree's order (the settings of
# SETTINGS_TSV, h/data/u2b2/uib_settings.tsv), after the session's answers
# as "key value" lines.
#
# usage: tclsh u2b2_map_uib_session.tcl LIBDIR DESIGNS_DIR WORK_DIR SETTINGS_TSV
set settings [file normalize [lindex $argv 3]]
source [file join [file dirname [info script]] u2b2_session_frame.tcl]

map_design uib caldrix01
report sync dbcm_sync

# The leaves of the UIB's tree with their block types, in listing order.
set leaves {}
foreach half {xtophalf xbothalf} {
    for {set row 0} {$row < 5} {incr row} {
        foreach side {xwdrc xrdrc} { lappend leaves xdrcblock/$half/x$row/$side uib_$side }
    }
}
foreach ucb {xsigctrl xclrctrl xclkctrl xclkenctrl} { lappend leaves xdrcblock/xucb/$ucb uib_$ucb }
foreach half {xtophalfio xbothalfio} {
    for {set row 0} {$row < 5} {incr row} { lappend leaves xioblock/$half/x$row uib_xiorow }
}
lappend leaves xioblock/xclkio uib_xclkio

set f [open $settings]
set rows [lrange [split [string trim [read $f]] \n] 1 end]
close $f
foreach {path type} $leaves {
    foreach row $rows {
        lassign [split $row \t] block_type attribute
        if {$block_type ne $type} continue
        if {[catch {get_setting -instance ui_uib_x1_y1/$path -attribute $attribute} value]} { set value "<$value>" }
        puts "$path $attribute $value"
    }
}
