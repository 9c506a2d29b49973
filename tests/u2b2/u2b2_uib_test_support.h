// A block-configuration device with UIB blocks for the tests and the
// benchmark of the UIB translator: "ui_uib" instances with the UIB tree (two
// halves of five rows of a write and a read slice, the control block, two IO
// halves of five rows and the clock IO), each element type carrying the
// settings of h/data/u2b2/uib_settings.tsv.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dbcm_attribute.h"
#include "dbcm_device.h"
#include "u2b2_mlab_test_support.h"

namespace uibtest {

// Every leaf instance of the UIB tree below the block with its element type, in listing order.
inline std::vector<std::pair<std::string, std::string>> leaf_paths() {
    std::vector<std::pair<std::string, std::string>> paths;
    for (const char* half : {"xtophalf", "xbothalf"})
        for (int row = 0; row < 5; ++row)
            for (const char* side : {"xwdrc", "xrdrc"})
                paths.emplace_back(std::string("xdrcblock/") + half + "/x" + std::to_string(row) + "/" + side,
                                   std::string("uib_") + side);
    for (const char* ucb : {"xsigctrl", "xclrctrl", "xclkctrl", "xclkenctrl"})
        paths.emplace_back(std::string("xdrcblock/xucb/") + ucb, std::string("uib_") + ucb);
    for (const char* half : {"xtophalfio", "xbothalfio"})
        for (int row = 0; row < 5; ++row)
            paths.emplace_back(std::string("xioblock/") + half + "/x" + std::to_string(row), "uib_xiorow");
    paths.emplace_back("xioblock/xclkio", "uib_xclkio");
    return paths;
}

// A device with "ui_uib" instances whose element types carry the settings of
// h/data/u2b2/uib_settings.tsv.
inline std::unique_ptr<DBCM_DEVICE> make_uib_device(const std::vector<std::string>& instances) {
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("uibdev"));
    auto block = [&d](const char* name) {
        IHC_BLOCK* b = d->create_block(BCM_SYMBOL(name));
        b->add_port("i", IHC_PORT_TYPE_INPUT);
        return b;
    };
    IHC_BLOCK* wdrc = block("uib_xwdrc");
    IHC_BLOCK* rdrc = block("uib_xrdrc");
    IHC_BLOCK* row = block("uib_xrow");
    row->add_sub_block(wdrc, "xwdrc");
    row->add_sub_block(rdrc, "xrdrc");
    IHC_BLOCK* half = block("uib_xhalf");
    IHC_BLOCK* iorow = block("uib_xiorow");
    IHC_BLOCK* halfio = block("uib_xhalfio");
    for (int r = 0; r < 5; ++r) {
        half->add_sub_block(row, ("x" + std::to_string(r)).c_str());
        halfio->add_sub_block(iorow, ("x" + std::to_string(r)).c_str());
    }
    IHC_BLOCK* ucb = block("uib_xucb");
    for (const char* c : {"xsigctrl", "xclrctrl", "xclkctrl", "xclkenctrl"})
        ucb->add_sub_block(block((std::string("uib_") + c).c_str()), c);
    IHC_BLOCK* drc = block("uib_xdrcblock");
    drc->add_sub_block(half, "xtophalf");
    drc->add_sub_block(half, "xbothalf");
    drc->add_sub_block(ucb, "xucb");
    IHC_BLOCK* io = block("uib_xioblock");
    io->add_sub_block(halfio, "xtophalfio");
    io->add_sub_block(halfio, "xbothalfio");
    io->add_sub_block(block("uib_xclkio"), "xclkio");
    IHC_BLOCK* uib = block("ui_uib");
    uib->add_sub_block(drc, "xdrcblock");
    uib->add_sub_block(io, "xioblock");
    for (const char* t : {"uib_xwdrc", "uib_xrdrc", "uib_xrow", "uib_xhalf", "uib_xiorow", "uib_xhalfio", "uib_xucb",
                          "uib_xsigctrl", "uib_xclrctrl", "uib_xclkctrl", "uib_xclkenctrl", "uib_xdrcblock",
                          "uib_xioblock", "uib_xclkio", "ui_uib"})
        d->get_or_create_intent(BCM_SYMBOL(t));
    for (const mlabtest::SETTING_ROW& r :
         mlabtest::read_setting_rows(std::string(VX_REGISTRY_DIR) + "/u2b2/uib_settings.tsv")) {
        DBCM_ATTRIBUTE* a = DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL(r.setting), r.values.size(), 8);
        for (const std::string& v : r.values) a->add_setting(BCM_SYMBOL(v));
        a->set_default(BCM_SYMBOL(r.values.front()));
        d->get_intent(BCM_SYMBOL(r.block_type))->add_attribute(a);
    }
    for (const std::string& name : instances) d->add_bcm_intent_instance(BCM_SYMBOL("ui_uib"), BCM_SYMBOL(name));
    return d;
}

}  // namespace uibtest
