# The figures the README states about the built tree, measured again: the
# table of the sample device database against build/devicedb and the
# catalogue it holds, the table of the Tcl packages against the commands each
# package makes. Every row must be one this script measures and every measured
# row must be in the README, so that neither a figure nor a row can drift.
#
# usage: tclsh readme_figures.tcl LIBDIR DDB_DIR README
#   LIBDIR:  the directory of the libraries and their pkgIndex.tcl (build/lib)
#   DDB_DIR: the sample device database (build/devicedb)
#   README:  the README to check

lassign $argv libdir ddb readme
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

# README label -> the figure measured now.
set measured [dict create \
    "size (sum of the file sizes)" "[expr {($bytes + 500000) / 1000000}] MB" \
    "files" [llength $files] \
    "families (listed, with compiler support)" "[llength $families] ([llength [::vornexa::device::get_family_list]])" \
    "devices (installed)" "[llength $devices] ([llength $installed_devices])" \
    "installed parts (listed)" "$parts ($listed_parts)" \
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

if {$failures} {
    puts "$failures README figures differ from the built tree"
    exit 1
}
puts "every README figure matches the built tree"
