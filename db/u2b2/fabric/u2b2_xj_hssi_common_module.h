// The common base of the Caldrix transceiver module's creator and
// translator: the transceiver block-type symbols (made on first use: made at
// load they would renumber every later symbol, and archives whose order
// follows symbol ids would change), the two ini switches (read when
// mapnetlist is loaded) and the test of which block types get which port map.
#pragma once

#include "u2b2_cdb_u2b2_port_map_type_enum_translator_auto.h"
#include "vsym.h"
#include "vx_export.h"

class VX_EXPORT U2B2_XJ_HSSI_COMMON_MODULE {
protected:
    // The block-type symbols: "hssi" (the records' module), then the ten types.
    static const BCM_SYMBOL& HSSI();
    static const BCM_SYMBOL& HSSI_AUX_TOP();
    static const BCM_SYMBOL& HSSI_AUX_BOT();
    static const BCM_SYMBOL& HD_ZELPE3_HIP();
    static const BCM_SYMBOL& HSSI_TILE();
    static const BCM_SYMBOL& HSSI_NLMM_IF();
    static const BCM_SYMBOL& HD_PCS_CHANNEL();
    static const BCM_SYMBOL& PM_CMU_FPLL();
    static const BCM_SYMBOL& PM_CMU_LC();
    static const BCM_SYMBOL& PM_PMA_CLKNET_6PACK();
    static const BCM_SYMBOL& PM_TX_RX();

    // u2b2_xj_hssi_debug (off when absent) and
    // u2b2_xj_hssi_disable_timing_maps (on when absent), read at load. Not
    // const so that a test host can try both settings in one process.
    static bool m_debug;
    static bool m_disable_timing_maps;

    // Whether the block type is in the kind's list (TIMING 0, TOP_LEVEL 1);
    // any other kind is an internal error.
    static bool is_top_level_hssi_bcm(const BCM_SYMBOL& type, U2B2_PORT_MAP_TYPE_ENUM kind);
    // The kind's debug name ("TIMING", "TOP_LEVEL", or the number).
    static const char* kind_name(U2B2_PORT_MAP_TYPE_ENUM kind);
};
