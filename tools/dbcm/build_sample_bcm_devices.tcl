# Builds the block-configuration device of each sample device from its
# hard-block files and RPI-mux file and writes its _bcm_device archive into
# the device's folder; a sample mapping device (hard-block files of the
# mapping flow's block types) gets an intent and an instance of each type.
#
# usage: tclsh build_sample_bcm_devices.tcl LIBDIR MANIFEST
#   LIBDIR: the directory of the libraries and their pkgIndex.tcl (build/lib)
#   MANIFEST: the hard-block manifest, lines "TEXT_FORM DDB_FILE"; the device
#             folders are those of its DDB files
lassign $argv libdir manifest
set f [open $manifest]
set dirs {}
foreach line [split [read $f] \n] {
    if {[llength $line] < 2} continue
    set dir [file dirname [lindex $line 1]]
    if {$dir ni $dirs} { lappend dirs $dir }
}
close $f
lappend auto_path [file normalize $libdir]
package require ::vornexa::dbcm
namespace import ::vornexa::dbcm::*

proc must {script} {
    if {[catch {uplevel 1 $script} result] || $result eq "0"} {
        puts stderr "failed: $script: $result"
        exit 1
    }
}

# The place block of each mapping block type's instance on the synthetic
# routing graph of the sample mapping devices: the LAB at (1, 1) (z 8, after
# its four cells and their FFs); the blocks of the memory column x = 4, row by
# row memory, memory LAB (z 8 too), DSP, UIB (family 8's column holds only
# the first two, so its memory LAB is at (4, 2) too).
set mapping_places {la_lab {1 1 8} mm_m10k {4 1 0} mm_m20k {4 1 0} la_mlab {4 2 8} ds_dsp {4 3 0} ui_uib {4 4 0}}
# The further instances of a block type on a device, by device and type,
# then by name with their place blocks: on caldrix01 the DSP chain's second
# block below the first in the memory column x = 4 and the floating-point DSP
# block in the column x = 9, two more LABs beside the first at (2, 1) and
# (3, 1), M20K blocks at (4, 5) and (9, 1), and a memory LAB at (9, 2).
set further_places {caldrix01 {ds_dsp {ds_dsp_x1_y2 {4 7 0} ds_dsp_x2_y1 {9 3 0}}}}
dict set further_places caldrix01 la_lab {la_lab_x2_y1 {2 1 8} la_lab_x3_y1 {3 1 8}}
dict set further_places caldrix01 mm_m20k {mm_m20k_x1_y2 {4 5 0} mm_m20k_x2_y1 {9 1 0}}
dict set further_places caldrix01 la_mlab {la_mlab_x2_y1 {9 2 8}}
# The packed M20K pair's block at (9, 5) and the memory LAB of a RAM and a ROM at (4, 6).
dict set further_places caldrix01 mm_m20k mm_m20k_x2_y2 {9 5 0}
dict set further_places caldrix01 la_mlab la_mlab_x1_y2 {4 6 8}
proc further_instances {device type} {
    if {![dict exists $::further_places $device $type]} { return {} }
    return [dict get $::further_places $device $type]
}
# Family 8's IO register and strobe block sits at the IO at (0, 1); its
# instance name's "_" tokens 1 to 4 name its four x4 groups.
dict set mapping_places ir_ioregdqs16 {0 1 0}
set mapping_names {ir_ioregdqs16 ior_g1_g2_g3_g4}
# Its further blocks: one an IO register cell of the synthetic graph, at
# (0, 2), (0, 3) and the right column's (9, 1), named by the cell's x4 groups
# (cell c holds groups 4 c + 1 to 4 c + 4, down the left column, then down
# the right one). Each block stands for its whole cell: the cell's other
# seven IOs (z 10 to 70) and its strobe logic (z 80) map to it too.
dict set further_places simbrave01 ir_ioregdqs16 \
    {ior_g5_g6_g7_g8 {0 2 0} ior_g9_g10_g11_g12 {0 3 0} ior_g25_g26_g27_g28 {9 1 0}}
set cell_places {ir_ioregdqs16 {10 20 30 40 50 60 70 80}}
proc cell_places {type} {
    if {[dict exists $::cell_places $type]} { return [dict get $::cell_places $type] }
    return {}
}
proc instance_name {type} {
    if {[dict exists $::mapping_names $type]} { return [dict get $::mapping_names $type] }
    return ${type}_x1_y1
}
# The 48-pad IO tiles of the left border column (family 41): DDR at (0, 1), LVDS at (0, 2).
dict set mapping_places io_48_ddr_tile {0 1 0}
dict set mapping_places io_48_lvds_tile {0 2 0}

# A sample mapping device: one intent per block type of its hard-block files,
# an instance of each at its place block (mapping_places); the intents hold
# the settings of <device>_attributes.txt beside the manifest (lines
# "<intent> <attribute> <value>...", or "<intent> <attribute> -direct <bits>"
# for a DIRECT attribute; "-default <value>" before the values gives the
# default).
proc build_mapping_device {dir device attributes} {
    must {create_bcm_device -part $device}
    set types {}
    foreach file [lsort [glob -directory $dir ddb_${device}_ihc_*.ddb]] {
        regexp "^ddb_${device}_ihc_(.*)\\.ddb\$" [file tail $file] -> type
        must {load_ihc_file -filename $file}
        lappend types $type
    }
    foreach type $types {
        must {add_bcm_intent -type $type}
        must {add_bcm_intent_instance -name [instance_name $type] -type $type}
        foreach name [dict keys [further_instances $device $type]] { must {add_bcm_intent_instance -name $name -type $type} }
    }
    if {[file exists $attributes]} {
        set f [open $attributes]
        foreach line [split [read $f] \n] {
            if {[llength $line] < 3} continue
            set values [lassign $line bcm attribute]
            # "-default <value>": the attribute's default, one of its values.
            set default {}
            if {[lindex $values 0] eq "-default"} {
                set default [list -default [lindex $values 1]]
                set values [lrange $values 2 end]
            }
            if {[lindex $values 0] eq "-direct"} {
                must {add_bcm_attribute -bcm $bcm -attribute $attribute -type DIRECT -settings 0 -bits 0 -size [lindex $values 1]}
                continue
            }
            must {add_bcm_attribute -bcm $bcm -attribute $attribute -type CUSTOM -settings [llength $values] -bits 0 {*}$default}
            foreach value $values {
                must {add_bcm_attribute_setting -bcm $bcm -attribute $attribute -setting $value}
            }
        }
        close $f
    }
    # The places of the blocks outside the grid (clock tiles, transceivers):
    # lines "<type> <x> <y> <z>" of <device>_places.txt beside the manifest.
    set places $::mapping_places
    set periphery [file join [file dirname $attributes] ${device}_places.txt]
    if {[file exists $periphery]} {
        set f [open $periphery]
        foreach line [split [read $f] \n] {
            if {[llength $line] == 4} { dict set places [lindex $line 0] [lrange $line 1 3] }
        }
        close $f
    }
    foreach type $types {
        lassign [dict get $places $type] x y z
        must {add_logical_to_physical_mapping -name [instance_name $type] -x $x -y $y -z $z}
        foreach dz [cell_places $type] {
            must {add_logical_to_physical_mapping -name [instance_name $type] -x $x -y $y -z [expr {$z + $dz}]}
        }
        dict for {name place} [further_instances $device $type] {
            lassign $place x y z
            must {add_logical_to_physical_mapping -name $name -x $x -y $y -z $z}
            foreach dz [cell_places $type] {
                must {add_logical_to_physical_mapping -name $name -x $x -y $y -z [expr {$z + $dz}]}
            }
        }
    }
    set archive [file join $dir ddb_${device}_bcm_device.ddb]
    must {write_bcm_device -filename $archive}
    # The RPI muxes of the instances, whose paths exist once the first write
    # has finalized the device's top block (family 41: its IO tiles' muxes in
    # the device folder, the clock tiles' and transceivers' in
    # <device>_rpi_mux.txt beside the manifest); the second write keeps the
    # mapping.
    set muxes {}
    foreach mux [list [file join $dir ddb_${device}_io48tile_rpi_mux.txt] \
                     [file join [file dirname $attributes] ${device}_rpi_mux.txt]] {
        if {[file exists $mux]} {
            must {add_port_to_rpi_mux_mapping -filename $mux}
            lappend muxes $mux
        }
    }
    if {[llength $muxes]} {
        must {write_bcm_device -filename $archive}
    }
    must {delete_bcm_device}
    puts "$device: $archive"
}

foreach dir $dirs {
    set device [file tail $dir]
    if {[file exists [file join $dir ddb_${device}_ihc_la_lab.ddb]]} {
        build_mapping_device $dir $device [file join [file dirname $manifest] ${device}_attributes.txt]
        continue
    }
    must {create_bcm_device -part $device}
    foreach kind {logic memory io} {
        must {load_ihc_file -filename [file join $dir ddb_${device}_ihc_$kind.ddb]}
    }
    foreach type {lab ff} { must {add_bcm_intent -type $type} }
    must {add_bcm_attribute -bcm lab -attribute mode -type CUSTOM -settings 2 -bits 1}
    must {add_bcm_bit_setting -bcm lab -attribute mode -setting fast -bit 0 -value 1}
    must {add_bcm_bit_setting -bcm lab -attribute mode -setting slow -bit 0 -value 0}
    must {add_bcm_attribute -bcm le -attribute inv -type DIRECT -settings 0 -bits 0 -size 2}
    must {add_bcm_attribute -bcm ff -attribute init -type DIRECT -settings 0 -bits 0 -size 1}
    set mux [file join $dir ddb_${device}_rpi_mux.txt]
    set f [open $mux]
    set instances {}
    foreach line [split [read $f] \n] {
        set path [lindex [split [lindex $line 3] /:] 0]
        if {$path ne "" && $path ni $instances} { lappend instances $path }
    }
    close $f
    foreach name $instances { must {add_bcm_intent_instance -name $name -type lab} }
    # The RPI-mux file names ports of the instances: their paths exist once
    # the device's top block is finalized, which the first write_bcm_device
    # does; the second write keeps the mapping.
    set archive [file join $dir ddb_${device}_bcm_device.ddb]
    must {write_bcm_device -filename $archive}
    must {add_port_to_rpi_mux_mapping -filename $mux}
    must {write_bcm_device -filename $archive}
    must {delete_bcm_device}
    puts "$device: $archive"
}
