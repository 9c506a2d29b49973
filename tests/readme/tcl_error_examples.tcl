# The examples of docs/tcl-errors.md, each run in the state its row names, in
# a tclsh of its own: the command must fail with the errorCode
# {VORNEXA <PACKAGE> <KIND> ...} of its row. A state this script does not
# know, a setup step that fails or an example that succeeds is a failure, so
# that neither a row nor its state can drift from what the commands do.
#
# usage: tclsh tcl_error_examples.tcl LIBDIR DDB_DIR DESIGNS_DIR PAGE WORK_DIR
#   LIBDIR: build/lib; DDB_DIR: the sample database; DESIGNS_DIR: the mapping
#   sample designs (build/designs); PAGE: docs/tcl-errors.md; WORK_DIR: where
#   the runs' files go (removed at the end)

lassign $argv libdir ddb designs page work
set ddb [file normalize $ddb]
set designs [file normalize $designs]
set libdir [file normalize $libdir]
set work [file normalize [file join $work tcl_error_examples]]
file delete -force $work
file mkdir $work

set failures 0
proc fail {text} {
    puts "FAIL: $text"
    incr ::failures
}

set bcm_device [lindex [lsort [glob -nocomplain -directory $ddb */*/ddb_*_bcm_device.ddb]] 0]
set design [lindex [lsort [glob -nocomplain -directory $designs *.atoms]] 0]
if {$bcm_device eq "" || $design eq ""} {
    puts "FAIL: no block-configuration device below $ddb or no design in $designs"
    exit 1
}
regexp {ddb_(.*)_bcm_device\.ddb$} [file tail $bcm_device] -> device_name

# The state of a row -> the script that makes it (files are written into the
# run's own directory). Each step must succeed.
set states [dict create \
    "a fresh interpreter" {} \
    "a block-configuration device loaded (`read_bcm_device`)" [list \
        [list ::vornexa::dbcm::read_bcm_device -device $device_name -filename $bcm_device]] \
    "a fresh interpreter; `bad.atoms` an `.atoms` text whose atom names a place element the die does not have" [list \
        [list write bad.atoms "vornexa-atoms 1\npart SMV_E01_FBGA1152_C2\natom 1 SIMBRAV_LCELL_COMB top|lut0 NO_SUCH_PLACE 1 1 0\n"]] \
    "a project open, a design's atom netlist read (`open_project`, `::vornexa::atoms::read_atom_netlist`) and bound (`u2b2_initialize`, `u2b2_read_atom_netlist`); `bad.rcf` an `.rcf` text with a node id that is no number" [list \
        {::vornexa::project::open_project errors rev1} \
        [list ::vornexa::atoms::read_atom_netlist $design] \
        ::vornexa::u2b2_core::u2b2_initialize \
        ::vornexa::u2b2_cdb::u2b2_read_atom_netlist \
        [list write bad.rcf "vornexa-rcf 1\nnode zero LOCAL local0\n"]] \
    "the mapping interface made (`u2b2_initialize`)" {::vornexa::u2b2_core::u2b2_initialize} \
    "the mapping interface made and its atom netlist read refused (`u2b2_read_atom_netlist` before any atom netlist was read)" [list \
        ::vornexa::u2b2_core::u2b2_initialize \
        {refused ::vornexa::u2b2_cdb::u2b2_read_atom_netlist}] \
    "a block-configuration device loaded and a chip made (`create_bcm_chip`)" [list \
        [list ::vornexa::dbcm::read_bcm_device -device $device_name -filename $bcm_device] \
        ::vornexa::dbcm::create_bcm_chip] \
]

# The example table: the rows of the table whose header starts "| kind | example |".
set f [open $page]
set lines [split [read $f] \n]
close $f
set rows {}
set in_table 0
foreach line $lines {
    if {[string match "| kind | example |*" $line]} { set in_table 1; continue }
    if {!$in_table} continue
    if {![string match "|*|" $line]} break
    if {[string match "|---*" $line]} continue
    lappend rows [lmap cell [split [string range $line 1 end-1] |] {string trim $cell}]
}
if {[llength $rows] == 0} { fail "$page has no table of examples (| kind | example | ...)" }

set n 0
foreach row $rows {
    incr n
    lassign $row kind example state
    set kind [string trim $kind `]
    if {![regexp {^`([^`]+)`$} $example -> command]} {
        fail "$page: example '$example' is not one `command`"
        continue
    }
    if {![dict exists $states $state]} {
        fail "$page: '$command': the state '$state' is not one this test can make"
        continue
    }
    set dir [file join $work row$n]
    file mkdir $dir
    set script [file join $dir run.tcl]
    set out [open $script w]
    puts $out [list lappend auto_path $libdir]
    puts $out {
foreach p {::vornexa::device ::vornexa::dbcm ::vornexa::u2b2_cdb ::vornexa::u2b2_core ::vornexa::project} {
    package require $p
}
proc write {name text} { set f [open $name w]; puts -nonewline $f $text; close $f }
proc refused {args} {
    if {![catch {uplevel #0 $args}]} { puts "SETUP: '$args' did not fail"; exit 3 }
}
# An unqualified name is the one command of that name in the packages.
proc resolve {name} {
    if {[string match ::* $name]} { return $name }
    set found {}
    foreach ns [namespace children ::vornexa] { lappend found {*}[info commands ${ns}::$name] }
    if {[llength $found] != 1} { puts "SETUP: '$name' names [llength $found] commands"; exit 3 }
    return [lindex $found 0]
}
}
    foreach step [dict get $states $state] {
        puts $out [list set step $step]
        puts $out {if {[catch {uplevel #0 $step} r]} { puts "SETUP: '$step' failed: $r"; exit 3 }}
    }
    puts $out [list set command $command]
    puts $out {
set words [lreplace $command 0 0 [resolve [lindex $command 0]]]
set ::errorCode NONE
if {![catch {uplevel #0 $words} r]} { puts "SUCCEEDED: $r"; exit 4 }
puts [lrange $::errorCode 0 2]
}
    close $out
    set here [pwd]
    cd $dir
    set rc [catch {exec [info nameofexecutable] run.tcl 2>@1} got]
    cd $here
    set got [string trim $got]
    if {$rc} {
        fail "'$command' in the state '$state': $got"
        continue
    }
    set code [lindex [split $got \n] end]
    if {[lindex $code 0] ne "VORNEXA" || [lindex $code 2] ne $kind} {
        fail "'$command' in the state '$state': errorCode '$code', the page says $kind"
    }
}
file delete -force $work
if {$failures} {
    puts "$failures examples of $page do not fail as it says"
    exit 1
}
puts "every example of $page fails with its kind in the state it names"
