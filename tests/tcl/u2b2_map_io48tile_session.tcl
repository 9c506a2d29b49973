# One session of the family-41 sample design's 48-pad IO tiles in a stock
# tclsh, in WORK_DIR (whose vornexa.ini switches the family's logic, memory
# and UIB blocks off). MODE "map": the design read, mapped and its chips
# written into the project database; then the tiles' port-map check rows of
# both kinds, every port of every tile atom in both maps ("map ATOM PORT
# INDEX TOP TIMING", each the block ports joined by commas, "-" where the map
# holds no port for it), the tiles' RPI bits.
# MODE "reload": a later session over the same project reads the chip back
# from the project database. Both modes end with the tiles' unset
# attributes (from validate_bcm_chip) and every setting of both tiles
# ("setting TILE ENTRY", in sorted order).
#
# usage: tclsh u2b2_map_io48tile_session.tcl LIBDIR DESIGNS_DIR WORK_DIR MODE
set mode [lindex $argv 3]
source [file join [file dirname [info script]] u2b2_session_frame.tcl]

set tiles {io_48_ddr_tile_x1_y1 io_48_ddr_tile io_48_lvds_tile_x1_y1 io_48_lvds_tile}

# The tile atoms' ports, as "atom port index" triples, from the design's
# text: the atoms whose names are under "top|io48_".
proc tile_atom_ports {file} {
    set f [open $file]
    set lines [split [read $f] \n]
    close $f
    set ports {}
    set atom ""
    foreach line $lines {
        switch -- [lindex $line 0] {
            atom { set atom [expr {[string match top|io48_* [lindex $line 3]] ? [lindex $line 1] : ""}] }
            iterm { if {$atom ne ""} { lappend ports [list $atom ITERM::[lindex $line 1] [lindex $line 2]] } }
            oterm { if {$atom ne ""} { lappend ports [list $atom OTERM::[lindex $line 1] [lindex $line 2]] } }
        }
    }
    return $ports
}

if {$mode eq "map"} {
    map_design io48tile caldrix01
    report chips {glob -tails -directory db *}
    foreach kind {top_level timing} {
        if {[catch {run_port_map_check -$kind} rows]} {
            report check_$kind [list error $rows]
        } else {
            set kept {}
            foreach {instance type} $tiles { lappend kept {*}[lsearch -all -inline -index 0 $rows $type] }
            puts [list check_$kind $kept]
        }
    }
    foreach entry [tile_atom_ports [file join $designs caldrix01.atoms]] {
        lassign $entry atom port index
        set maps {}
        foreach kind {top_level timing} {
            if {[catch {get_port_mapping -atom_id $atom -port $port -offset $index -$kind} names]} {
                lappend maps "<error: $names>"
            } else {
                lappend maps [expr {$names eq "0" ? "-" : [join $names ,]}]
            }
        }
        puts "map $atom $port $index [join $maps { }]"
    }
    report sync dbcm_sync
    foreach {instance type} $tiles { report rpi_$instance [list get_instance_rpi_settings -instance $instance] }
} else {
    report project [list ::vornexa::project::open_project io48tile rev1]
    report read read_bcm_chip
}

if {[catch {validate_bcm_chip} unset]} {
    report unset [list error $unset]
} else {
    set kept {}
    foreach {instance type} $tiles { lappend kept {*}[lsearch -all -inline -index 0 $unset $type] }
    puts [list unset $kept]
}
foreach {instance type} $tiles {
    if {[catch {lsort [get_instance_settings -instance $instance]} entries]} {
        puts [list setting $instance "error: $entries"]
        continue
    }
    foreach entry $entries { puts [list setting $instance $entry] }
}
