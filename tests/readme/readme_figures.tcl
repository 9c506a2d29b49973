# The figures the README states about the built tree, measured again: the
# table of the sample device database against build/devicedb and the
# catalogue it holds, the table of the Tcl packages against the commands each
# package makes. Every row must be one this script measures and every measured
# row must be in the README, so that neither a figure nor a row can drift.
#
# The catalogue's own figures (internal-use parts and devices not installed
# included) come from the catalogue tour's first lines, which the C++
# catalogue prints; docs/partbase.md states them again, and states the fixed
# answer order of get_part_info, which the command's help must state alike
# and its answers must keep.
#
# usage: tclsh readme_figures.tcl LIBDIR DDB_DIR README CATALOGUE_TOUR PARTBASE_PAGE
#   LIBDIR:  the directory of the libraries and their pkgIndex.tcl (build/lib)
#   DDB_DIR: the sample device database (build/devicedb)
#   README:  the README to check
#   CATALOGUE_TOUR: build/bin/vornexa_catalogue_tour
#   PARTBASE_PAGE: docs/partbase.md

lassign $argv libdir ddb readme catalogue_tour partbase
lappend auto_path [file normalize $libdir]

set failures 0
proc fail {text} {
    puts "FAIL: $text"
    incr ::failures
}

# The rows of the first table below the heading `## $heading` of the README:
# a list of rows, each the list of its cells (trimmed, the header and the
# separator row left out).
proc table_rows {readme heading} {
    set f [open $readme]
    set lines [split [read $f] \n]
    close $f
    set start [lsearch -exact $lines "## $heading"]
    if {$start < 0} {
        fail "$readme has no heading '## $heading'"
        return {}
    }
    set rows {}
    set in_table 0
    foreach line [lrange $lines [expr {$start + 1}] end] {
        if {[string match "## *" $line]} break
        if {![string match "|*|" $line]} {
            if {$in_table} break
            continue
        }
        incr in_table
        if {$in_table <= 2} continue    ;# the header and the separator
        set cells {}
        foreach cell [lrange [split [string range $line 1 end-1] |] 0 end] {
            lappend cells [string trim $cell]
        }
        lappend rows $cells
    }
    if {$rows eq {}} { fail "$readme has no table below '## $heading'" }
    return $rows
}

# --- The sample device database ---------------------------------------------

# Every regular file below `dir`, the build's stamps (names starting with a
# dot) left out.
proc all_files {dir} {
    set files {}
    foreach path [glob -nocomplain -directory $dir -types f *] { lappend files $path }
    foreach sub [glob -nocomplain -directory $dir -types d *] {
        lappend files {*}[all_files $sub]
    }
    return $files
}
set files [all_files $ddb]
if {[llength $files] == 0} { fail "$ddb holds no files: is the sample database built?" }

proc count {pattern {test {}}} {
    set n 0
    foreach path $::files {
        if {![string match $pattern [file tail $path]]} continue
        if {$test eq "content" && [file size $path] == 0} continue
        if {$test eq "empty" && [file size $path] != 0} continue
        incr n
    }
    return $n
}

set bytes 0
foreach path $files { incr bytes [file size $path] }

package require ::vornexa::device
set families [::vornexa::device::get_family_list -all]
set devices {}
set installed_devices {}
set parts 0
set listed_parts 0
foreach family $families {
    lappend devices {*}[::vornexa::device::get_device_list -family $family -include_not_installed -include_hidden]
    lappend installed_devices {*}[::vornexa::device::get_device_list -family $family -include_hidden]
    incr parts [llength [::vornexa::device::get_part_list -family $family -include_hidden]]
    incr listed_parts [llength [::vornexa::device::get_part_list -family $family]]
}
# A device of more than one family is one device.
set devices [lsort -unique $devices]
set installed_devices [lsort -unique $installed_devices]

set catalogue 0
foreach kind {family devices parts} { incr catalogue [count ddb_*_$kind.ddb] }
incr catalogue [expr {[count ddb_*_info.ddb] - [count ddb_*_part_info.ddb]}]

# The catalogue's size as the C++ catalogue counts it (the tour's first two lines).
set tour_size {}
set tour_public {}
if {[catch {exec $catalogue_tour 2>@1} tour_out]} {
    fail "$catalogue_tour: $tour_out"
} else {
    set lines [split $tour_out \n]
    if {![regexp {^The catalogue: (\d+) families \((\d+) listed\), (\d+) devices \((\d+) installed\), (\d+) parts \((\d+) installed\)$} \
            [lindex $lines 0] -> t_families t_listed t_devices t_installed_devices t_parts t_installed_parts]} {
        fail "the catalogue tour's first line is not its size: [lindex $lines 0]"
    } elseif {![regexp {^Without the parts for internal use only: (\d+) devices \((\d+) installed\), (\d+) installed parts \((\d+) listed\)$} \
            [lindex $lines 1] -> p_devices p_installed_devices p_parts p_listed_parts]} {
        fail "the catalogue tour's second line is not its size without internal parts: [lindex $lines 1]"
    } else {
        set tour_size [list $t_families $t_listed $t_devices $t_installed_devices $t_parts $t_installed_parts]
        # The C++ catalogue and the Tcl commands count alike.
        if {$t_families != [llength $families]} {
            fail "the catalogue tour counts $t_families families, get_family_list -all [llength $families]"
        }
        if {$t_listed != [llength [::vornexa::device::get_family_list]]} {
            fail "the catalogue tour counts $t_listed listed families, get_family_list (listed with compiler support) [llength [::vornexa::device::get_family_list]]: the README's words are false"
        }
        set want [list [llength $devices] [llength $installed_devices] $parts $listed_parts]
        if {[list $p_devices $p_installed_devices $p_parts $p_listed_parts] ne $want} {
            fail "the catalogue tour counts {$p_devices $p_installed_devices $p_parts $p_listed_parts} without internal parts, the Tcl commands {$want}"
        }
    }
}
lassign $tour_size t_families t_listed t_devices t_installed_devices t_parts t_installed_parts

# README label -> the figure measured now.
set measured [dict create \
    "size (sum of the file sizes)" "[expr {($bytes + 500000) / 1000000}] MB" \
    "files" [llength $files] \
    "families in the catalogue (listed)" "$t_families ($t_listed)" \
    "devices in the catalogue (installed)" "$t_devices ($t_installed_devices)" \
    "parts in the catalogue (installed)" "$t_parts ($t_installed_parts)" \
    "devices that `get_device_list -include_not_installed -include_hidden` answers (installed)" "[llength $devices] ([llength $installed_devices])" \
    "parts that `get_part_list -include_hidden` answers (listed)" "$parts ($listed_parts)" \
    "catalogue archives (`ddb_<family>_{family,devices,parts,info}.ddb`, the cumulative ones too)" $catalogue \
    "part-information archives (`_part_info.ddb`)" [count *_part_info.ddb] \
    "pad archives (`_pad.ddb`) and PAD texts" "[count *_pad.ddb] and [count *.pad content]" \
    "package archives (`_pkg.ddb`) and PKG texts" "[count *_pkg.ddb] and [count *.pkg content]" \
    "basic data: archives (`_hdr.ddb`) and HDR texts" "[count *_hdr.ddb] and [count *.hdr]" \
    "routing switches: RSI archives and texts" "[count *_rsi.ddb] and [count *.rsi]" \
    "channel drawings (`.dxf`)" [count *.dxf] \
    "hard-cell information and libraries (`_kpi.ddb`, `_lib.ddb`)" "[count *_kpi.ddb] and [count *_lib.ddb]" \
    "hard-block files (`_ihc_*.ddb`) and block-configuration devices (`_bcm_device.ddb`)" "[count *_ihc_*.ddb] and [count *_bcm_device.ddb]" \
    "delay models: devices and FDI texts" "[count *_normal_nominal.fdi] and [count *.fdi]" \
    "timing-limit files (`_timing_limits.txt`)" [count *_timing_limits.txt] \
    "empty data files that mark a device installed" [count * empty] \
]

proc check_table {heading measured} {
    set seen {}
    foreach row [table_rows $::readme $heading] {
        lassign $row label figure
        if {![dict exists $measured $label]} {
            fail "'$heading': the row '$label' is not one this test measures"
            continue
        }
        lappend seen $label
        set want [dict get $measured $label]
        if {$figure ne $want} {
            fail "'$heading': '$label' is '$figure' in the README, the built tree has '$want'"
        }
    }
    dict for {label want} $measured {
        if {$label ni $seen} { fail "'$heading': no row '$label' (the built tree has '$want')" }
    }
}
check_table "The sample device database" $measured

# --- The Tcl packages ---------------------------------------------------------

# Each row: `namespace` version, `library`, the commands as `name` words. A
# name of the package's own namespace must be all of that namespace's
# commands; a qualified name (another namespace the package's script loads)
# must exist.
foreach row [table_rows $readme "Tcl packages"] {
    lassign $row package library commands
    if {![regexp {^`(::vornexa::[a-z0-9_]+)` ([0-9.]+)$} $package -> ns version]} {
        fail "Tcl packages: '$package' is not `::vornexa::NAME` VERSION"
        continue
    }
    if {[catch {package require $ns} got]} {
        fail "Tcl packages: package require $ns: $got"
        continue
    }
    if {$got ne $version} { fail "Tcl packages: $ns is version $got, the README says $version" }
    set own {}
    foreach word [regexp -all -inline {`[^`]+`} $commands] {
        set name [string trim $word `]
        if {[string match ::* $name]} {
            if {[info commands $name] eq ""} { fail "Tcl packages: $ns: no command $name" }
        } else {
            lappend own $name
        }
    }
    set made [lsort [lmap c [info commands ${ns}::*] {namespace tail $c}]]
    if {[lsort $own] ne $made} {
        fail "Tcl packages: $ns: the README lists {[lsort $own]}, the package makes {$made}"
    }
    set file [lindex [regexp -inline {`([^`]+)`} $library] 1]
    if {$file eq "" || [string first $file [package ifneeded $ns $version]] < 0} {
        fail "Tcl packages: $ns: the package index does not load '$file'"
    }
}

# --- docs/partbase.md ----------------------------------------------------------

set f [open $partbase]
set page [string map {"\n  " " " "\n" " "} [read $f]]
close $f
if {![regexp {The part catalogue: (\d+) families \((\d+) listed\), (\d+) devices \((\d+) installed\) and (\d+) parts \((\d+) installed\)} \
        $page -> a b c d e g]} {
    fail "$partbase: no sentence 'The part catalogue: N families (N listed), N devices (N installed) and N parts (N installed)'"
} elseif {[list $a $b $c $d $e $g] ne $tour_size} {
    fail "$partbase: the catalogue is {$a $b $c $d $e $g} there, the built tree has {$tour_size}"
}

# The answer order of get_part_info: the page's list, the help's list and the
# answers of a part agree, whatever the order of the flags.
proc flags_of {text} { regexp -all -inline -- {-[a-z_]+} $text }
set page_order {}
if {![regexp {answers the facts asked for in one fixed order, whatever the order of its flags: ([^(]*)\(} $page -> listed]} {
    fail "$partbase: no sentence on get_part_info's fixed answer order"
} else {
    set page_order [flags_of $listed]
}
set help [exec [info nameofexecutable] << "lappend auto_path [list [file normalize $libdir]]
package require ::vornexa::device
::vornexa::device::get_part_info -h"]
if {![regexp {The answer lists the facts asked for in this order, whatever the order of the options: ([^.]*)\.} $help -> listed]} {
    fail "get_part_info -h does not state its answer order: $help"
} elseif {[flags_of $listed] ne $page_order} {
    fail "get_part_info -h gives the order {[flags_of $listed]}, $partbase {$page_order}"
}
set part [lindex [::vornexa::device::get_part_list -family {Veltor II}] 0]
set single {}
foreach flag $page_order {
    if {$flag eq "-resource"} {
        lappend single {*}[::vornexa::device::get_part_info $part -resource IO]
    } else {
        lappend single {*}[::vornexa::device::get_part_info $part $flag]
    }
}
set words {}
foreach flag [lreverse $page_order] {
    lappend words $flag
    if {$flag eq "-resource"} { lappend words IO }
}
set together [::vornexa::device::get_part_info $part {*}$words]
if {$page_order ne {} && $together ne $single} {
    fail "get_part_info $part with the flags reversed answers {$together}, one flag a call in the page's order {$single}"
}
if {[::vornexa::device::get_part_info BLV-01-EQFP144-C7 -pin_count -package] ne {EQFP 144}} {
    fail "$partbase: get_part_info BLV-01-EQFP144-C7 -pin_count -package does not answer {EQFP 144}"
}

if {$failures} {
    puts "$failures README figures differ from the built tree"
    exit 1
}
puts "every README figure matches the built tree"
