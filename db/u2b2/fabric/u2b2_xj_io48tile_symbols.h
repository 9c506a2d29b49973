// The symbols of the 48-pad IO tile creator, made once on first use and kept
// for the process (symbols made at load would renumber every later symbol),
// and the small helpers its two units share.
#pragma once

#include <string>

#include "symboltable.h"
#include "u2b2_netlist.h"

class U2B2_CONFIG;

namespace io48 {

// The input- or output-term type symbol of a port-type value: the port-type
// translator's debug name of the value.
ITERM_SYMBOL input_type(int value);
OTERM_SYMBOL output_type(int value);

struct SYMBOLS {
    BCM_SYMBOL module{"io48tile"};
    BCM_SYMBOL io_48_ddr_tile{"io_48_ddr_tile"};
    BCM_SYMBOL io_48_lvds_tile{"io_48_lvds_tile"};
    BCM_SYMBOL uid{"UID"};
    VSYM io_48_ddr_tile_element = LOCATION_ELEMENT_SYMBOL("IO_48_DDR_TILE");
    VSYM io_48_lvds_tile_element = LOCATION_ELEMENT_SYMBOL("IO_48_LVDS_TILE");

    // Basic atom types.
    VSYM io_pad = BASIC_ATOM_TYPE_SYMBOL("IO_PAD");
    VSYM io_obuf = BASIC_ATOM_TYPE_SYMBOL("IO_OBUF");
    VSYM io_ibuf = BASIC_ATOM_TYPE_SYMBOL("IO_IBUF");
    VSYM delay_chain = BASIC_ATOM_TYPE_SYMBOL("DELAY_CHAIN");
    VSYM ddio_out = BASIC_ATOM_TYPE_SYMBOL("DDIO_OUT");
    VSYM ddio_in = BASIC_ATOM_TYPE_SYMBOL("DDIO_IN");
    VSYM ff = BASIC_ATOM_TYPE_SYMBOL("FF");
    VSYM io_serdes_dpa = BASIC_ATOM_TYPE_SYMBOL("IO_SERDES_DPA");
    VSYM io_12_lane = BASIC_ATOM_TYPE_SYMBOL("IO_12_LANE");
    VSYM iopll = BASIC_ATOM_TYPE_SYMBOL("IOPLL");
    VSYM lvds_clock_tree = BASIC_ATOM_TYPE_SYMBOL("LVDS_CLOCK_TREE");

    // Physical implementations.
    VSYM io_out_ff = PHYS_IMPL_SYMBOL("IO_OUT_FF");
    VSYM io_oe_ff = PHYS_IMPL_SYMBOL("IO_OE_FF");
    VSYM io_in_ff = PHYS_IMPL_SYMBOL("IO_IN_FF");

    // Port types of the walks.
    ITERM_SYMBOL in1 = input_type(1), in6 = input_type(6), in7 = input_type(7), in8 = input_type(8);
    ITERM_SYMBOL in9 = input_type(9), in10 = input_type(10), in11 = input_type(11), in19 = input_type(19);
    ITERM_SYMBOL in21 = input_type(21), in24 = input_type(24), in29 = input_type(29), in31 = input_type(31);
    ITERM_SYMBOL in548 = input_type(548), in549 = input_type(549), in3375 = input_type(3375);
    ITERM_SYMBOL in8263 = input_type(8263);
    OTERM_SYMBOL out3 = output_type(3), out114 = output_type(114), out116 = output_type(116);
    OTERM_SYMBOL out509 = output_type(509), out510 = output_type(510), out4604 = output_type(4604);
    OTERM_SYMBOL out9055 = output_type(9055);

    // Child records.
    BCM_SYMBOL xio_center{"xio_center"};
    BCM_SYMBOL xio_12_lane{"xio_12_lane"};
    BCM_SYMBOL ioereg_pnr{"ioereg_pnr"};
    BCM_SYMBOL gpio_wrapper{"gpio_wrapper"};
    BCM_SYMBOL gpio_reg{"gpio_reg"};
    BCM_SYMBOL xio_gpio_oreg{"xio_gpio_oreg"};
    BCM_SYMBOL xinv_nceout{"xinv_nceout"};
    BCM_SYMBOL xio_gpio_out_dly_chn{"xio_gpio_out_dly_chn"};
    BCM_SYMBOL xio_gpio_ereg{"xio_gpio_ereg"};
    BCM_SYMBOL xio_gpio_oe_dly_chn{"xio_gpio_oe_dly_chn"};
    BCM_SYMBOL xio_gpio_ireg{"xio_gpio_ireg"};
    BCM_SYMBOL xinv_ncein{"xinv_ncein"};
    BCM_SYMBOL xinv_fr_in_clk{"xinv_fr_in_clk"};
    BCM_SYMBOL xin_dlychn0{"xin_dlychn0"};

    // Property keys.
    BCM_SYMBOL io_std_type_0{"IO_STD_TYPE_0"}, io_std_type_1{"IO_STD_TYPE_1"};
    BCM_SYMBOL io_mode_0{"IO_MODE_0"}, io_mode_1{"IO_MODE_1"};
    BCM_SYMBOL is_rzq_0{"IS_RZQ_0"}, is_rzq_1{"IS_RZQ_1"};
    BCM_SYMBOL is_wkpullup_0{"IS_WKPULLUP_0"}, is_wkpullup_1{"IS_WKPULLUP_1"};
    BCM_SYMBOL mode{"mode"}, sync_mode{"sync_mode"}, async_mode{"async_mode"}, fr_hr{"fr_hr"};
    BCM_SYMBOL has_delay_chain{"has_delay_chain"}, hr_ddio_hi{"hr_ddio_hi"}, hr_ddio_lo{"hr_ddio_lo"};
    BCM_SYMBOL is_inverted{"is_inverted"};
    BCM_SYMBOL align_to_rising_edge_only{"align_to_rising_edge_only"};
    BCM_SYMBOL lose_lock_on_one_change{"lose_lock_on_one_change"};
    BCM_SYMBOL reset_fifo_at_first_lock{"reset_fifo_at_first_lock"};
    BCM_SYMBOL enable_clock_pin_mode{"enable_clock_pin_mode"};
    BCM_SYMBOL bitslip_rollover{"bitslip_rollover"}, data_width{"data_width"}, loopback_mode{"loopback_mode"};
    BCM_SYMBOL serdes_dpa_index{"serdes_dpa_index"}, pin_usage{"pin_usage"}, io_lane_idx{"io_lane_idx"};

    // Property values.
    BCM_SYMBOL se_non_volt_ref{"SE_NON_VOLT_REF"}, differential{"DIFFERENTIAL"};
    BCM_SYMBOL input{"INPUT"}, output{"OUTPUT"}, bidir{"BIDIR"};
    BCM_SYMBOL combi_mode{"COMBI_MODE"}, sdr_mode{"SDR_MODE"}, ddr_mode{"DDR_MODE"};
    BCM_SYMBOL static_mode{"STATIC_MODE"}, reg_mode{"REG_MODE"}, reg_dly_mode{"REG_DLY_MODE"};
    BCM_SYMBOL fr_mode{"FR_MODE"}, hr_mode{"HR_MODE"};
    BCM_SYMBOL no_reset{"NO_RESET"}, clear{"CLEAR"}, preset{"PRESET"};
    BCM_SYMBOL full_rate{"FULL_RATE"}, half_rate{"HALF_RATE"};
    BCM_SYMBOL off_mode{"OFF_MODE"}, tx_mode{"TX_MODE"}, dpa_mode_fifo{"DPA_MODE_FIFO"};
    BCM_SYMBOL dpa_mode_cdr{"DPA_MODE_CDR"}, non_dpa_mode{"NON_DPA_MODE"};
    BCM_SYMBOL tile_lvds{"TILE_LVDS"}, pin_dpa_master{"PIN_DPA_MASTER"}, pin_dpa_slave{"PIN_DPA_SLAVE"};
    BCM_SYMBOL dq_phy_mode{"DQ_PHY_MODE"};

    // Block types of the port maps.
    BCM_SYMBOL io_lane_ddr_wrapper{"io_lane_ddr_wrapper"}, io_lane_lvds_wrapper{"io_lane_lvds_wrapper"};
    BCM_SYMBOL io_center{"io_center"}, io_12_lane_type{"io_12_lane"}, io_serdes_dpa_type{"io_serdes_dpa"};
    BCM_SYMBOL io_ioereg_top{"io_ioereg_top"}, io_gpio_wrapper{"io_gpio_wrapper"};
    BCM_SYMBOL io_gpio_oreg{"io_gpio_oreg"}, io_gpio_ireg{"io_gpio_ireg"}, io_gpio_ereg{"io_gpio_ereg"};
    BCM_SYMBOL pm_iopll{"pm_iopll"};
};

const SYMBOLS& symbols();

// The property key of an atom's pad index: its id in decimal, made once per
// atom (population and the maps ask it several times for each atom).
std::string decimal_key(unsigned atom_id);
VSYM atom_key(unsigned atom_id);

}  // namespace io48
