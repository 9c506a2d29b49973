# What the Tcl test scripts share: tcltest, the package loaded through the
# pkgIndex.tcl of the build's library directory (first argument), the
# capture of printed lines and the exit status of the run.
package require tcltest 2
namespace import ::tcltest::*
configure -verbose e

set ::vx_libdir [lindex $argv 0]
set ::vx_datadir [lindex $argv 1]
set argv {}
lappend auto_path $::vx_libdir
package require ::vornexa::device
namespace import ::vornexa::device::*

# The lines a script prints on stdout, taken from the channel itself (the
# package writes there, not through puts).
namespace eval capture {
    variable text ""
    proc transform {command handle args} {
        variable text
        switch -- $command {
            initialize { return {initialize finalize write flush} }
            write { append text [lindex $args 0]; return "" }
            default { return "" }
        }
    }
}
proc capture {script} {
    set ::capture::text ""
    flush stdout
    chan push stdout ::capture::transform
    set code [catch {uplevel 1 $script} result options]
    chan pop stdout
    if {$code == 1} { return -options $options $result }
    return $::capture::text
}

# The error message and errorCode of a script that must fail.
proc failure {script} {
    if {![catch {uplevel 1 $script} message]} { return "no error: $message" }
    return $message
}

proc vx_finish {} {
    set failed $::tcltest::numTests(Failed)
    cleanupTests
    exit [expr {$failed != 0}]
}
