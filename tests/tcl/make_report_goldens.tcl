# Writes the golden files of device_reports.test (run by hand after the
# product data changes): for each case of report_cases.tcl the first name
# that has its property, and the report printed for it.
#
# usage: tclsh make_report_goldens.tcl LIBDIR REGISTRY_DIR OUT_DIR
lassign $argv libdir registry outdir
lappend auto_path [file normalize $libdir]
package require ::vornexa::device
namespace import ::vornexa::device::*
source [file join [file dirname [info script]] report_cases.tcl]
source [file join [file dirname [info script]] vx_capture.tcl]

# Parts that no listing shows (not installed, no data files) come from the registry.
set registry_parts {}
set f [open [file join $registry dev_part_enum.tsv]]
gets $f
while {[gets $f line] >= 0} { lappend registry_parts [lindex [split $line \t] 1] }
close $f

set candidates [dict create \
    report_part_info [concat [get_part_list -include_hidden] $registry_parts] \
    report_device_info [get_device_list -include_not_installed -include_hidden] \
    report_family_info [get_family_list -all]]

dict for {case entry} $::report_cases::cases {
    set command [lindex $entry 0]
    set found ""
    foreach name [dict get $candidates $command] {
        if {[report_cases::has $case $name]} { set found $name; break }
    }
    if {$found eq ""} { puts stderr "no name for $case"; exit 1 }
    set printed [capture [list $command $found]]
    set out [open [file join $outdir report_$case.txt] w]
    puts -nonewline $out "[list $command $found]\n$printed"
    close $out
    puts "$case: $found"
}
