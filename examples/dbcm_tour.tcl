# A tclsh session with the package ::vornexa::dbcm over the sample device
# database: it reads the block-configuration device of a sample device from
# its _bcm_device archive, makes a chip, sets attributes and RPI bits,
# validates the chip, writes it, reads it back and writes a dot file; then,
# with the packages ::vornexa::u2b2_cdb and ::vornexa::u2b2_core, it opens a
# project, reads the mapping design of the family-8 sample device
# (build/designs beside the sample database), maps it (the chips go into the
# project database in OUT_DIR), shows its port maps and settings and places
# its unplaced carry chain's first cell; last, in a run of its own, it maps
# the family-41 design's DSP blocks and shows their settings and mappings
# onto the blocks' "leim" and "chainin" buses (a chain of two DSP blocks and
# a floating-point DSP block), then settings of an ALM of its LAB, of its M20K
# memory block, of its memory-mode LAB, of its UIB slices, a lane pin's
# setting and a pad's port mappings of its 48-pad IO tile.
#
# usage: tclsh dbcm_tour.tcl LIBDIR DDB_DIR OUT_DIR
#   LIBDIR:  the directory of the libraries and their pkgIndex.tcl (build/lib)
#   DDB_DIR: the sample device database (build/devicedb)
#   OUT_DIR: where the chip archive and the dot file are written
# (with a fourth argument "dsp" only the family-41 DSP part runs, in OUT_DIR;
# with "clock" only the family-41 clock-tile part)

lassign $argv libdir ddb out part
# Absolute paths: parts of the tour run in directories of their own.
set tour_script [file normalize [info script]]
foreach name {libdir ddb out} {
    if {[set $name] ne ""} { set $name [file normalize [set $name]] }
}
lappend auto_path [file normalize $libdir]
set version [package require ::vornexa::dbcm]
namespace import ::vornexa::dbcm::*

proc heading {text} { puts "\n== $text" }
# Shows a command and its answer, as a session would; with `max`, an answer
# that is a list is shown by its length and its first `max` items. A command
# that fails ends the tour.
proc show {command {max ""}} {
    puts "% $command"
    if {[catch {uplevel #0 $command} result]} {
        puts $result
        exit 1
    }
    if {$max eq ""} {
        if {$result ne ""} { puts $result }
        return $result
    }
    puts "    [llength $result] items"
    foreach item [lrange $result 0 [expr {$max - 1}]] { puts "    $item" }
    if {[llength $result] > $max} { puts "    ..." }
    return $result
}

puts "package require ::vornexa::dbcm -> $version"

# The family-41 part: every module of the family maps the design: the DSP
# atoms (atom 9 at the DSP block at (4, 3), the chained atom 50 at (4, 7),
# the floating-point atom 51 at (9, 3)), the LAB at (1, 1), the M20K block at
# (4, 1), the memory-mode LAB at (4, 2) and the UIB's write and read slices
# (atoms 180 and 181 at (4, 4), in loopback) and the 48-pad IO tiles at
# (0, 1) and (0, 2).
if {$part eq "dsp"} {
    set design [file join [file dirname [file normalize $ddb]] designs caldrix01.atoms]
    package require ::vornexa::u2b2_cdb
    package require ::vornexa::u2b2_core
    namespace import ::vornexa::u2b2_cdb::* ::vornexa::u2b2_core::*
    cd [file normalize $out]
    show {::vornexa::project::open_project dbcm_tour_dsp rev1}
    show [list ::vornexa::atoms::read_atom_netlist $design]
    show {u2b2_initialize}
    show {u2b2_read_atom_netlist}
    show [list u2b2_read_re_netlist [file join [file dirname $design] caldrix01.rcf]]
    show {u2b2_run_prototype}
    show {get_port_mapping -atom_id 9 -port ITERM::DSP_AX -offset 0 -top_level}
    show {dbcm_sync}
    show {get_setting -instance ds_dsp_x1_y1 -attribute dsp_mode}
    # Atom 9 drives the chain inputs of atom 50, a sum of two products at the
    # DSP block below it at (4, 7), which adds them with its chain adder.
    show {get_setting -instance ds_dsp_x1_y1 -attribute dsp_chain}
    show {get_port_mapping -atom_id 50 -port ITERM::DSP_CHAIN_IN -offset 63 -top_level}
    show {get_setting -instance ds_dsp_x1_y2 -attribute dsp_mode}
    # Atom 51, a floating-point multiply-add at the DSP block at (9, 3): its
    # record goes to the floating-point DSP module.
    show {get_port_mapping -atom_id 51 -port ITERM::DSP_AX -offset 31 -top_level}
    show {get_setting -instance ds_dsp_x2_y1 -attribute dsp_mode}
    # The LAB's first ALM (element xtophalf/xale0): its top LUT (atom 1, its
    # input routed to the LUT's pin C) with the mask moved to the routed pins,
    # and its bottom half's register element (atom 3) on the LAB clock the
    # control-block solver chose; the M20K block (atom 8, a slice of its x20
    # mode): the RAM mode and port B's registered output.
    show {get_port_mapping -atom_id 1 -port ITERM::DATAA -offset 0 -top_level}
    show {get_setting -instance la_lab_x1_y1/xtophalf/xale0/xlut -attribute lut_mask}
    show {get_setting -instance la_lab_x1_y1/xtophalf/xale0/xreg1 -attribute regclk}
    show {get_port_mapping -atom_id 8 -port OTERM::PORTBDATAOUT -offset 0 -top_level}
    show {get_setting -instance mm_m20k_x1_y1 -attribute xcore__m20k_true_dual_port}
    show {get_setting -instance mm_m20k_x1_y1 -attribute xcore__m20k_b_output_sel}
    # The memory-mode block at (4, 2): the second RAM slice's output (atom
    # 11) and the first ALE's LUT mask, both slices' contents in one mask.
    show {get_port_mapping -atom_id 11 -port OTERM::PORTBDATAOUT -offset 0 -top_level}
    show {get_setting -instance la_mlab_x1_y1/xtophalf/xale0/xlut -attribute lut_mask}
    show {get_setting -instance la_mlab_x1_y1/xsecmux/xlutram -attribute secmux_lutram}
    # The UIB's first row: the write slice's mode, and the loopback from the
    # write slice back into the read slice at the row's IO.
    show {get_setting -instance ui_uib_x1_y1/xdrcblock/xtophalf/x0/xwdrc -attribute wdrc_mode}
    show {get_setting -instance ui_uib_x1_y1/xioblock/xtophalfio/x0 -attribute out_rdrc_io_source}
    # The DDR tile at (0, 1): pin 9 of its third lane, a strobe pin by the
    # lane atom's (atom 105) pin modes; pad 0's output register (atom 74) at
    # the tile's port of the pad, and its output buffer's data input (atom
    # 72) at the output register block of the pad.
    show {get_setting -instance io_48_ddr_tile_x1_y1/xio_lane_ddr_wrapper_2/xio_12_lane/ioereg_top_9_/ioereg_pnr -attribute a_pin_usage}
    show {get_port_mapping -atom_id 74 -port ITERM::REG_DATA_IN -offset 0 -top_level}
    show {get_port_mapping -atom_id 72 -port ITERM::ADDRESS_B -offset 0 -timing}
    # The LVDS tile at (0, 2): the receiver (atom 113, serializer 6 by its
    # pad 13) hands bit 3 of its parallel data out at the tile's port of
    # serializer 6; the tile's IO PLL (atom 120) gives the centre its mode.
    show {get_port_mapping -atom_id 113 -port OTERM::SERDES_PAR_OUT -offset 3 -top_level}
    show {get_setting -instance io_48_lvds_tile_x1_y1/xio_center -attribute mode}
    # The unplaced carry chain (atoms 26 to 29), one cluster on the LAB at
    # (1, 1) in a layer of its own: the last adder's carry input at the
    # second ALM's bottom LUT; the packed M20K pair at (9, 5) (atoms 30 and
    # 31, on physical ports A and B): the block's pack mode and the second
    # slice's data output on port B; the memory LAB at (4, 6) with a RAM in
    # its first ALE and a ROM in its third: the ROM's mask.
    show {get_port_mapping -atom_id 29 -port ITERM::CARRY_IN -offset 0 -top_level}
    show {get_setting -instance mm_m20k_x2_y2 -attribute xcore__m20k_pack_mode}
    show {get_port_mapping -atom_id 31 -port OTERM::PORTADATAOUT -offset 0 -top_level}
    show {get_setting -instance la_mlab_x1_y2/xtophalf/xale2/xlut -attribute lut_mask}
    exit 0
}

# The family-41 clock-tile part: the same run as the DSP part's, then one clock
# tile's settings: the bottom tile at first coordinate 112 (its clock buffer,
# atom 131) with the clock mux and the bus line that its routing sets.
if {$part eq "clock"} {
    set design [file join [file dirname [file normalize $ddb]] designs caldrix01.atoms]
    package require ::vornexa::u2b2_cdb
    package require ::vornexa::u2b2_core
    namespace import ::vornexa::u2b2_cdb::* ::vornexa::u2b2_core::*
    cd [file normalize $out]
    show {::vornexa::project::open_project dbcm_tour_clock rev1}
    show [list ::vornexa::atoms::read_atom_netlist $design]
    show {u2b2_initialize}
    show {u2b2_read_atom_netlist}
    show [list u2b2_read_re_netlist [file join [file dirname $design] caldrix01.rcf]]
    show {u2b2_run_prototype}
    show {dbcm_sync}
    show {get_instance_type -instance cc_dcm_io_b_1_x1_y1}
    show {get_setting -instance cc_dcm_io_b_1_x1_y1 -attribute att_gclktri11_final_dn}
    show {get_setting -instance cc_dcm_io_b_1_x1_y1/gmux11 -attribute att_gclkmuxsel}
    show {get_instance_settings -instance cc_dcm_io_b_1_x1_y1} 4
    exit 0
}

# The build writes one archive per device of the sample family (those with an
# RPI-mux file beside them) and of the sample mapping devices.
set archives {}
foreach archive [lsort [glob -nocomplain -directory $ddb -- */*/ddb_*_bcm_device.ddb]] {
    regexp {^ddb_(.*)_bcm_device\.ddb$} [file tail $archive] -> name
    if {[file exists [file join [file dirname $archive] ddb_${name}_rpi_mux.txt]]} { lappend archives $archive }
}
if {[llength $archives] == 0} {
    puts "No _bcm_device archive below $ddb: build the sample database first."
    exit 1
}
set archive [lindex $archives 0]
regexp {^ddb_(.*)_bcm_device\.ddb$} [file tail $archive] -> device
file mkdir $out

heading "The block-configuration device of $device"
show [list read_bcm_device -device $device -filename $archive]
show {get_bcm_intents}
set instances [show {get_bcm_intent_instances -top_level} 4]
set instance [lindex [lsort $instances] 0]
show [list get_instance_type -instance $instance]
show {get_attributes -bcm_intent lab}
show {get_settings -bcm_intent lab -attribute mode}
show [list get_intent_children -bcm_intent lab]
show [list get_rpi_ports -instance $instance]

heading "A chip over it"
show {create_bcm_chip}
set unset [show {validate_bcm_chip} 4]
# The sample blocks' attributes: the logic block's mode, each cell's two
# inversion bits and each register's start value.
set values {mode fast inv 10 init 1}
foreach entry $unset {
    lassign $entry type path attribute kind
    if {[string first $instance/ $path/] != 0} continue
    # The "__" form of a path is accepted too.
    show [list set_attribute -instance [string map {/ __} $path] -attribute $attribute \
              -setting [dict get $values $attribute]]
}
show [list set_rpi -instance $instance -port ena -setting]
show [list set_rpi -instance $instance -port d0]
show [list get_rpi_setting -instance $instance -port ena]
show [list get_instance_settings -instance $instance] 6
# The sample blocks have no flattened companion: flat, they are their own tree.
show [list get_instance_settings -instance $instance -flatten] 2
show [list get_instance_rpi_settings -instance $instance]
set left [show {validate_bcm_chip} 4]
set still 0
foreach entry $left { if {[string first $instance/ [lindex $entry 1]/] == 0} { incr still } }
puts "    [expr {[llength $unset] - [llength $left]}] attributes of $instance set, $still of it left unset"

heading "Written and read back"
set chip_file [file join $out ${device}_tour_chip.ddb]
show [list write_bcm_chip -filename $chip_file]
show {delete_bcm_chip}
show {delete_bcm_device}
show [list read_bcm_chip -filename $chip_file]
show [list get_setting -instance $instance -attribute mode]
show [list get_instance_rpi_settings -instance $instance]
show {validate_bcm_chip} 0

heading "The logic block's hierarchy as a dot file"
set dot [file join $out lab_hierarchy.dot]
show [list dbcm_write_dot_hierarchy -bcm lab -filename $dot]
set f [open $dot]
set lines [split [string trimright [read $f] \n] \n]
close $f
foreach line [lrange $lines 0 5] { puts "    $line" }
if {[llength $lines] > 6} { puts "    ... ([llength $lines] lines)" }
show {delete_bcm_chip}
show {delete_bcm_device}

heading "The mapping design of the family-8 sample device"
set design [file join [file dirname [file normalize $ddb]] designs simbrave01.atoms]
if {![file exists $design]} {
    puts "No design $design: build the sample designs first."
    exit 1
}
puts "package require ::vornexa::u2b2_cdb -> [package require ::vornexa::u2b2_cdb]"
# The project database (db) goes into the output directory, new each tour.
cd [file normalize $out]
file delete -force db
show {::vornexa::project::open_project dbcm_tour rev1}
show [list ::vornexa::atoms::read_atom_netlist $design]
puts "package require ::vornexa::u2b2_core -> [package require ::vornexa::u2b2_core]"
namespace import ::vornexa::u2b2_cdb::* ::vornexa::u2b2_core::*
show {u2b2_initialize}
show {u2b2_read_atom_netlist}
show {u2b2_read_re_netlist [file join [file dirname $design] simbrave01.rcf]}
# The run maps the design's logic blocks and memories and writes their chips
# into the project database.
show {u2b2_run_prototype}
puts "    chips written: [glob -tails -directory db *]"
show {run_port_map_check -top_level}
show {get_port_mapping -atom_id 1 -port ITERM::DATAA -offset 0 -top_level}
# The mapped chip's settings, once the block-configuration package holds it.
show {dbcm_sync}
show {get_setting -instance la_lab_x1_y1 -attribute xale0__xlut__lut_mode}
show {get_setting -instance la_lab_x1_y1 -attribute xale0__xleout0__leout0}
# The memory (atom 8, at the memory block at (4, 1)) uses both RAM ports.
show {get_setting -instance mm_m10k_x1_y1 -attribute CGA_ENUM_MM_M10K_XCORE_MUX__XCORE__M10K_TRUE_DUAL_PORT}
# The IO register and strobe block at the IO cell at (0, 1): the data-out
# select of one of its output registers (an FF and a DDIO atom there: the
# double-rate register pair).
show {get_setting -instance ior_g1_g2_g3_g4/x17/xioereg_top_1_/x1/xir_oreg -attribute a_rb_dout_sel}
# Atom 5 heads the design's carry chain, which the placement left unplaced.
show {u2b2_set_location -atom_id 5 MP_LAB_COMB_X1_Y1_N1}

heading "The DSP block of the family-41 sample design"
# A run of its own, in a directory of its own (its project database).
set dsp_dir [file join [file normalize $out] dsp]
file delete -force $dsp_dir
file mkdir $dsp_dir
set here [pwd]
cd $dsp_dir
puts [exec [info nameofexecutable] $tour_script $libdir $ddb $dsp_dir dsp 2>@1]
cd $here

heading "The clock tiles of the family-41 sample design"
# A run of its own, in a directory of its own: the clock tiles get their
# records and settings.
set clock_dir [file join [file normalize $out] clock]
file delete -force $clock_dir
file mkdir $clock_dir
set here [pwd]
cd $clock_dir
puts [exec [info nameofexecutable] $tour_script $libdir $ddb $clock_dir clock 2>@1]
cd $here
