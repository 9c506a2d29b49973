# A tclsh session over the sample device database with the package
# ::vornexa::device: the families, a filtered part list, one part's report,
# facts and traits, and its family's report. With -i it then leaves a prompt
# with the package loaded.
#
# usage: tclsh device_tour.tcl LIBDIR [-i] [FAMILY [PIN_COUNT [SPEED]]]
#   LIBDIR: the directory of the libraries and their pkgIndex.tcl (build/lib)

set libdir [lindex $argv 0]
set argv [lrange $argv 1 end]
set interactive [expr {[lindex $argv 0] eq "-i"}]
if {$interactive} { set argv [lrange $argv 1 end] }
lassign $argv family pin_count speed
if {$pin_count eq ""} { set pin_count any }
if {$speed eq ""} { set speed any }

lappend auto_path [file normalize $libdir]
set version [package require ::vornexa::device]
namespace import ::vornexa::device::*

proc heading {text} { puts "\n== $text" }
# Shows a command and its answer, as a session would.
proc show {command} {
    puts "% $command"
    if {[catch {uplevel #0 $command} result]} {
        puts $result
        return -code error $result
    }
    if {$result ne ""} { puts $result }
    return $result
}
# Prints a long list a few names a line, cut after `max` names.
proc show_list {items {max 24}} {
    set shown [lrange $items 0 [expr {$max - 1}]]
    for {set i 0} {$i < [llength $shown]} {incr i 6} {
        puts "    [join [lrange $shown $i [expr {$i + 5}]] {, }]"
    }
    if {[llength $items] > $max} { puts "    ... and [expr {[llength $items] - $max}] more" }
}

puts "package require ::vornexa::device -> $version"

heading "Families with compiler support"
set families [get_family_list]
puts "% get_family_list   ;# [llength $families] families"
show_list $families 60

if {$family eq ""} {
    foreach family $families {
        if {[llength [get_part_list -family $family]] > 0} break
    }
}

heading "Parts of $family (pin count $pin_count, speed grade $speed)"
if {[catch {get_part_list -family $family -pin_count $pin_count -speed_grade $speed} parts]} {
    puts $parts
    exit 1
}
puts "% get_part_list -family {$family} -pin_count $pin_count -speed_grade $speed   ;# [llength $parts] parts"
show_list $parts
if {[llength $parts] == 0} {
    # get_part_list answers installed parts only: a family whose devices are
    # all not installed has none at any pin count or speed grade.
    if {[llength [get_part_list -family $family]] == 0} {
        puts "$family has no installed device in this database. Families with installed parts:"
        show_list [lmap f $families {
            if {[llength [get_part_list -family $f]] == 0} continue
            set f
        }] 60
    } else {
        puts "No installed part of $family matches; try another pin count or speed grade."
    }
    exit 0
}
set part [lindex $parts 0]

heading "One part"
show [list report_part_info $part]
show [list get_part_info $part -family -device -package -pin_count -speed_grade -default_voltage -temperature_grade -resource IO]
show [list get_temperature_option -list_max $part]
show [list test_part_trait_of $part -trait ADVANCED_INFO]
show [list test_part_trait_of $part -trait FASTEST]
show [list test_family_trait_of -family $family -trait COMPILER_SUPPORT]
show [list check_device_family_equivalence -family1 [string tolower $family] -family2 [get_dstr_string -family $family -debug]]
show [list get_device_list -family $family]

heading "Its package"
# The package's pins and their pads are in the part's package archive
# (ddb_<device><package><pins>_pkg.ddb); the package commands answer its
# kind, pin count and file-name suffix.
# get_part_info answers in its own fixed order (family, device, package,
# package suffix, pin count, speed grade, ...) whatever the order of the
# flags: asked in that order, each answer stands under its flag.
show [list get_part_info $part -package -package_suffix_string -pin_count]
foreach flag {-package -package_suffix_string -pin_count} {
    puts "    $flag: [list [lindex [get_part_info $part $flag] 0]]"
}

heading "Its family"
show [list report_family_info $family]

heading "Its settings"
# The sample project the build made through the project package
# (build/sample_project/) is copied to build/settings_tour/ and opened; its
# first revision takes the part just shown and a pin location on a bus bit.
# Dated lines (the project's creation time) are left out of what is printed.
package require ::vornexa::project
namespace import ::vornexa::project::*
proc settings_lines {path} {
    set f [open $path r]
    set lines [split [read $f] \n]
    close $f
    lmap line $lines {
        if {$line eq "" || [string match #* $line] || [string match *PROJECT_CREATION_TIME_DATE* $line]} continue
        set line
    }
}
set build_dir [file dirname [file normalize $libdir]]
set tour_dir [file join $build_dir settings_tour]
file delete -force $tour_dir
file copy [file join $build_dir sample_project] $tour_dir
show [list project_open [file join $tour_dir sample.vpf] -revision base]
# The revision holds a part of Veltor II: the device goes to AUTO first, so
# that the family can change without the settings store overriding it (and
# warning), then the family, then the part of that family. The family is the
# one the parts were listed for, by its user name (get_part_info -family
# answers the part's internal family, which may be another: BS parts are of
# the internal family Tornal III).
show [list set_global_assignment -name DEVICE AUTO]
show [list set_global_assignment -name FAMILY [get_dstr_string -family $family]]
show [list set_global_assignment -name DEVICE $part]
show [list set_location_assignment PIN_21 -to {data[3]}]
show project_close
puts "base.vsf:"
foreach line [settings_lines [file join $tour_dir base.vsf]] { puts "    $line" }
puts "sample.vpf lists: [lmap line [settings_lines [file join $tour_dir sample.vpf]] {
    if {![regexp {^PROJECT_REVISION = "(.*)"$} $line -> name]} continue
    set name
}]"
show [list project_open [file join $tour_dir sample] -revision fast]
puts "fast.vsf:"
foreach line [settings_lines [file join $tour_dir fast.vsf]] { puts "    $line" }
show {project_close -dont_commit}

if {!$interactive} exit

# A prompt with the package loaded: complete commands are evaluated at the
# global level, their results or error messages printed.
puts "\nThe commands of ::vornexa::device are imported; try \"get_part_list -h\". End with exit or Ctrl-D."
set command ""
puts -nonewline "vornexa% "
flush stdout
while {[gets stdin line] >= 0} {
    append command $line "\n"
    if {[info complete $command]} {
        if {[catch {uplevel #0 $command} result]} {
            puts stderr $result
        } elseif {$result ne ""} {
            puts $result
        }
        set command ""
        puts -nonewline "vornexa% "
    } else {
        puts -nonewline "> "
    }
    flush stdout
}
puts ""
