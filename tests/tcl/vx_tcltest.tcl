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

# Runs a table of {name script message-pattern errorCode} rows as tests: each
# script must fail with a message matching the pattern (glob) and exactly the
# errorCode; an errorCode "-" marks a script the package answers with TCL_OK,
# whose result must match the pattern.
proc error_cases {prefix cases} {
    foreach row $cases {
        lassign $row name script pattern code
        test $prefix-$name $script -body {
            set failed [catch {uplevel #0 $script} message]
            if {$code eq "-"} { return [list $failed [string match $pattern $message] $message] }
            list $failed [string match $pattern $message] $message $::errorCode
        } -result [expr {$code eq "-" ? [list 0 1 "*"] : [list 1 1 "*" $code]}] -match glob
    }
}

proc vx_finish {} {
    set failed $::tcltest::numTests(Failed)
    cleanupTests
    exit [expr {$failed != 0}]
}
