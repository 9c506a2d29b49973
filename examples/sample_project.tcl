# Makes the sample project of the demo through the project package: project
# "sample" with two revisions over sample parts of Veltor II, each with its
# family, device, pin locations of a clock and a data bus, and I/O standards.
#
# usage: tclsh sample_project.tcl LIBDIR OUTDIR
#   LIBDIR: the directory of the libraries and their pkgIndex.tcl (build/lib)
#   OUTDIR: the project directory to make (replaced when it exists)

if {[llength $argv] != 2} {
    puts stderr "usage: tclsh sample_project.tcl LIBDIR OUTDIR"
    exit 2
}
lassign $argv libdir outdir
lappend auto_path [file normalize $libdir]
package require ::vornexa::project
namespace import ::vornexa::project::*

set outdir [file normalize $outdir]
# Made beside the result and renamed into place: a failed run leaves no half project.
set scratch $outdir.partial
file delete -force $scratch
file mkdir $scratch

# revision device {pin locations}
set revisions {
    base BLV-01-EQFP144-C7 {clk PIN_12 {data[0]} PIN_30 {data[1]} PIN_31 {data[2]} PIN_32 {data[3]} PIN_33}
    fast BLV-01-EQFP144-I8 {clk PIN_17 {data[0]} PIN_40 {data[1]} PIN_41 {data[2]} PIN_42 {data[3]} PIN_43}
}
if {[catch {
    foreach {revision device locations} $revisions {
        project_new [file join $scratch sample] -revision $revision
        set_global_assignment -name FAMILY {Veltor II}
        set_global_assignment -name DEVICE $device
        foreach {signal pin} $locations {
            set_location_assignment $pin -to $signal
            set_instance_assignment -name IO_STANDARD SINGLE_PIN -to $signal
        }
        project_close
    }
} message]} {
    puts stderr "sample_project.tcl: $message"
    file delete -force $scratch
    exit 1
}
file delete -force $outdir
file rename $scratch $outdir
