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
    // The sub-block steps below the frame; see the notes of each in the source.
    void translate_io_12_lane(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_serdes_dpa(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_ddrio_buf_x2(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_gpio_reg(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_io_ioereg_pnr(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void translate_iopll(U2B2_CONFIG* config, DBCM_CHIP* chip);
};
