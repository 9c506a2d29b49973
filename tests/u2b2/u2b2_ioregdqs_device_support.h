// The block tree of an "ir_ioregdqs16" block for a block-configuration device
// made in memory (the IO register creator's tests, benchmark and fuzz target):
// four x4 groups of two register tops (each "x1" with the output, input and
// enable registers, and "x0"), and the strobe logic "x0" / "x0" with its delay
// chains "x1", "x3" and its path "x5"; each block has the input port "i".
#pragma once

#include <initializer_list>
#include <utility>

#include "dbcm_device.h"

namespace ioregdqstest {

// Adds the blocks and their intents to `d`; the leaf block "ir_leaf" gets the
// further input ports `leaf_ports`.
inline void add_ioregdqs16_blocks(DBCM_DEVICE* d, std::initializer_list<const char*> leaf_ports = {}) {
    auto block = [d](const char* name, std::initializer_list<std::pair<const char*, IHC_BLOCK*>> children) {
        IHC_BLOCK* b = d->create_block(BCM_SYMBOL(name));
        b->add_port("i", IHC_PORT_TYPE_INPUT);
        for (const auto& c : children) b->add_sub_block(c.second, c.first);
        return b;
    };
    IHC_BLOCK* leaf = block("ir_leaf", {});
    for (const char* port : leaf_ports) leaf->add_port(port, IHC_PORT_TYPE_INPUT);
    IHC_BLOCK* x1 = block("ir_ioreg_x1", {{"xir_oreg", leaf}, {"xir_ireg", leaf}, {"xir_ereg", leaf}});
    IHC_BLOCK* top = block("ir_ioereg_top", {{"x1", x1}, {"x0", leaf}});
    IHC_BLOCK* x4 = block("ir_x4", {{"xioereg_top_0_", top}, {"xioereg_top_1_", top}});
    IHC_BLOCK* pst = block("ir_pst", {{"xir_pstamble_clk_rst_gen", leaf}, {"xir_pst_reg", leaf}});
    IHC_BLOCK* dqs_path = block("ir_dqs_path", {{"xir_pstamble_reg", pst}});
    IHC_BLOCK* oct = block("ir_oct_reg", {{"xir_oct", leaf}, {"xir_oct_clk_rst_gen", leaf}});
    IHC_BLOCK* x5 = block("ir_x5", {{"xir_ip_scn_chn", leaf},
                                   {"xir_dqs_path", dqs_path},
                                   {"xir_oct_reg", oct},
                                   {"xir_dqs_clk_gen", leaf},
                                   {"xir_fifo_ctrl", leaf}});
    IHC_BLOCK* grp = block("ir_dqs_grp", {{"x1", leaf}, {"x3", leaf}, {"x5", x5}});
    IHC_BLOCK* lgc = block("ir_dqs_lgc_top", {{"x0", grp}});
    block("ir_ioregdqs16", {{"x0", lgc}, {"x1", x4}, {"x17", x4}, {"x18", x4}, {"x19", x4}});
    for (const char* t : {"ir_leaf", "ir_ioreg_x1", "ir_ioereg_top", "ir_x4", "ir_pst", "ir_dqs_path", "ir_oct_reg",
                          "ir_x5", "ir_dqs_grp", "ir_dqs_lgc_top", "ir_ioregdqs16"})
        d->get_or_create_intent(BCM_SYMBOL(t));
}

}  // namespace ioregdqstest
