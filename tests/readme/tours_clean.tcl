# The tours as a newcomer runs them: the device session (examples/device_tour.tcl)
# and the catalogue tour for every family the catalogue tour lists, the
# catalogue tour's usage, and the chip and mapping session once. None may
# write a word on stderr (a warning the tour itself causes included) or fail;
# their part counts must be get_part_list's; their hints must be true (a
# family without installed devices is named so, with the families that have
# installed parts; "try another pin count" only where the family has parts);
# the facts shown beside their flags must be get_part_info's; and the names
# docs/tours.md gives of the sessions' output must be in it.
#
# usage: tclsh tours_clean.tcl LIBDIR CATALOGUE_TOUR DEVICE_TOUR DBCM_TOUR DDB_DIR TOURS_PAGE WORK_DIR

lassign $argv libdir catalogue_tour device_tour dbcm_tour ddb page work
set libdir [file normalize $libdir]
set work [file normalize [file join $work tours_clean]]
file delete -force $work
file mkdir $work
lappend auto_path $libdir
package require ::vornexa::device

set failures 0
proc fail {text} {
    puts "FAIL: $text"
    incr ::failures
}

# Runs a program; answers {exit stdout stderr}.
proc run {args} {
    set err [file join $::work stderr]
    set code [catch {exec {*}$args 2> $err} out opts]
    set status 0
    if {$code} {
        set status 1
        if {[lindex [dict get $opts -errorcode] 0] eq "CHILDSTATUS"} {
            set status [lindex [dict get $opts -errorcode] 2]
        }
    }
    set f [open $err]
    set errors [read $f]
    close $f
    return [list $status $out $errors]
}
proc clean {what result} {
    lassign $result status out errors
    if {$status != 0} { fail "$what: exit $status: [string range $out end-300 end]" }
    if {$errors ne ""} { fail "$what: stderr: $errors" }
    return [expr {$status == 0 && $errors eq ""}]
}

set tclsh [info nameofexecutable]
set with_parts {}
foreach f [::vornexa::device::get_family_list] {
    if {[llength [::vornexa::device::get_part_list -family $f]]} { lappend with_parts $f }
}

# --- the catalogue tour's usage and its families -----------------------------------
set r [run $catalogue_tour -h]
if {[clean "vornexa_catalogue_tour -h" $r] && ![string match "usage: vornexa_catalogue_tour *" [lindex $r 1]]} {
    fail "vornexa_catalogue_tour -h prints no usage: [lindex $r 1]"
}
set r [run $catalogue_tour -x]
if {[lindex $r 0] != 2 || ![string match "*usage: vornexa_catalogue_tour*" [lindex $r 2]]} {
    fail "vornexa_catalogue_tour -x: exit [lindex $r 0], expected 2 with the usage on stderr"
}
set r [run $catalogue_tour]
clean "vornexa_catalogue_tour" $r
set families {}
foreach line [split [lindex $r 1] \n] {
    if {[regexp {^  (\S+) +(.+?) +commercial -?\d+\.\.} $line -> debug user]} { lappend families $user }
}
if {[lsort $families] ne [lsort [::vornexa::device::get_family_list]]} {
    fail "the catalogue tour lists {$families}, get_family_list {[::vornexa::device::get_family_list]}"
}

# The hint's list of families with installed parts, as `lines` print it
# after the hint line (one name a line or a few a line, comma-separated).
proc named_after {output hint} {
    set lines [split $output \n]
    set at [lsearch -exact $lines $hint]
    if {$at < 0} { return -1 }
    set names {}
    foreach line [lrange $lines [expr {$at + 1}] end] {
        if {![string match "  *" $line]} break
        foreach name [split [string trim $line] ,] { lappend names [string trim $name] }
    }
    return $names
}

foreach family $families {
    set parts [::vornexa::device::get_part_list -family $family]
    set hint "$family has no installed device in this database. Families with installed parts:"

    # The catalogue tour of the family (pin count 1152, its default).
    set r [run $catalogue_tour $family]
    if {[clean "vornexa_catalogue_tour {$family}" $r]} {
        set out [lindex $r 1]
        set want [llength [::vornexa::device::get_part_list -family $family -pin_count 1152]]
        if {![regexp -line "^(\\d+) installed listed parts of [string map {( \\( ) \\)} $family] with pin count 1152" $out -> got]} {
            fail "vornexa_catalogue_tour {$family}: no count of its installed listed parts"
        } elseif {$got != $want} {
            fail "vornexa_catalogue_tour {$family}: $got installed listed parts of pin count 1152, get_part_list $want"
        }
        set named [named_after $out $hint]
        if {$parts eq {} && $named ne $with_parts} {
            fail "vornexa_catalogue_tour {$family}: the family has no installed part; the tour names {$named}, the families with parts are {$with_parts}"
        }
        if {$parts ne {} && $named != -1} { fail "vornexa_catalogue_tour {$family}: says it has no installed device" }
    }

    # The device session of the family.
    set r [run $tclsh $device_tour $libdir $family]
    if {![clean "device_tour.tcl {$family}" $r]} continue
    set out [lindex $r 1]
    set named [named_after $out $hint]
    if {$parts eq {}} {
        if {$named ne $with_parts} {
            fail "device_tour.tcl {$family}: the family has no installed part; the session names {$named}, the families with parts are {$with_parts}"
        }
        continue
    }
    if {$named != -1} { fail "device_tour.tcl {$family}: says it has no installed device" }
    if {[string first "== Its settings" $out] < 0} { fail "device_tour.tcl {$family}: no settings shown" }
    # The facts beside their flags are get_part_info's.
    set part [lindex $parts 0]
    foreach line [split $out \n] {
        if {[regexp {^    (-[a-z_]+): (.*)$} $line -> flag value]} {
            set want [list [lindex [::vornexa::device::get_part_info $part $flag] 0]]
            if {$value ne $want} { fail "device_tour.tcl {$family}: $flag shown as $value, get_part_info $part $flag answers $want" }
        }
    }
}

# A filter that leaves nothing of a family with parts: the other hint.
set r [run $tclsh $device_tour $libdir [lindex $with_parts 0] 1 any]
if {[clean "device_tour.tcl {[lindex $with_parts 0]} 1 any" $r] &&
    [string first "No installed part of [lindex $with_parts 0] matches; try another pin count or speed grade." [lindex $r 1]] < 0} {
    fail "device_tour.tcl {[lindex $with_parts 0]} 1 any: no hint to try another pin count"
}

# --- docs/tours.md ---------------------------------------------------------------
set f [open $page]
set text [read $f]
close $f
set flat [string map {"\n" " "} $text]
if {![regexp {a family none of whose devices is installed \(in the sample database ([^)]*)\)} $flat -> listed]} {
    fail "$page: no list of the families without installed devices"
} else {
    set without {}
    foreach f [::vornexa::device::get_family_list] {
        if {$f ni $with_parts} { lappend without $f }
    }
    set named [lmap name [split [string map {" and " ,} $listed] ,] {string trim $name}]
    if {[lsort $named] ne [lsort $without]} {
        fail "$page: names {$named} as families without installed devices, the database has {$without}"
    }
}
# The chip and mapping session, and the instances the page names in its output.
set r [run $tclsh $dbcm_tour $libdir $ddb [file join $work dbcm]]
if {[clean "dbcm_tour.tcl" $r]} {
    foreach word [regexp -all -inline {`[a-z][a-z0-9_]*_x[0-9]+_y[0-9]+`} $text] {
        set name [string trim $word `]
        if {[string first $name [lindex $r 1]] < 0} { fail "$page names $name, which the session's output does not show" }
    }
}

file delete -force $work
if {$failures} {
    puts "$failures faults of the tours"
    exit 1
}
puts "the tours of [llength $families] families run clean, with true counts and hints"
