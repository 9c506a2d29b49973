// The 48-pad IO tile module ("io48tile", families 41 and 10): its registrar
// and its translator, which files every atom placed in a tile in the tile's
// record and walks the tile's record tree, running for each record the step
// of its chip instance's block type.
#pragma once

#include "u2b2_module.h"

class DBCM_CHIP;
class U2B2_CONFIG;

class VX_EXPORT U2B2_XJ_IO48TILE_REGISTRAR : public U2B2_MODULE_REGISTRAR {
public:
    // The module "io48tile" for families 41 and 10; null for any other.
    U2B2_MODULE* create(DEV_FAMILY_ENUM family) override;
};

class VX_EXPORT U2B2_XJ_IO48TILE_TRANSLATOR_MODULE : public U2B2_TRANSLATOR_MODULE {
public:
    void group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist, const DBCM_DEVICE* device,
                     U2B2_CFG_DB* db) override;
    // The lane wrappers first, in child-map order; then the centre once per
    // IO PLL atom of the tile.
    void translate(U2B2_CONFIG* config, DBCM_CHIP* chip) override;

private:
    friend struct U2B2_XJ_IO48TILE_TRANSLATOR_TEST_ACCESS;

    void translate_io_lane_lvds_wrapper(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_lane_ddr_wrapper(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_center(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_ioereg_top(U2B2_CONFIG* config, DBCM_CHIP* chip);
    // A lane: its settings, its pins numbered, its children dispatched.
    void translate_io_12_lane(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_vref(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_dqs_lgc_pnr(U2B2_CONFIG* config, DBCM_CHIP* chip);
    // A lane's data buffer, its read-write buffers and a pin's IO register.
    void translate_io_data_buffer(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_rdwr_buffer(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_ioereg_pnr(U2B2_CONFIG* config, DBCM_CHIP* chip);
    // A serializer with dynamic phase alignment and its blocks.
    void translate_io_serdes_dpa(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_dpa(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_serdes_top(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_serdes(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_bslip(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_clock_source(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_lclkdist(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_serdes_clock(U2B2_CONFIG* config, DBCM_CHIP* chip);
    // A DDR buffer pair and the blocks of its two pads.
    void translate_io_ddrio_buf_x2(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_iobuf(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_inbuf(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_outbuf(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_dqsin(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_out_mux(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_oct_csr(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_oct_mux(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_oct_serpar(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_cnfg_ddrio(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_se_csr_lgc(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_weak_kpull(U2B2_CONFIG* config, DBCM_CHIP* chip);
    // A pin's GPIO register group, its registers, muxes and delay chains.
    void translate_io_gpio_reg(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_gpio_dfm(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_gpio_prgrmvrt(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_gpio_jtag(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_gpio_in_dly_chn(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_gpio_oe_dly_chn(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_gpio_out_dly_chn(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_gpio_ireg(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_in_clk_rst_gen(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_ddio_in(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_ireg_4to1_mux(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_gpio_oreg(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_out_clk_rst_gen(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_ddio_out(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_4to1_mux(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_halfrate_oreg_ereg(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_gpio_ereg(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_oe_reg(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_oe_clk_rst_gen(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_iopll(U2B2_CONFIG* config, DBCM_CHIP* chip);
};
