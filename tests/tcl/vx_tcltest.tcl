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

source [file join [file dirname [info script]] vx_capture.tcl]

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
