// A block-configuration device with memory-mode logic blocks for the tests of
// the memory-mode module: "la_mlab" instances with the control-block
// elements, the power element and two halves of five ALEs (LUT, output and
// register elements), each element type carrying the settings of
// h/data/u2b2/lcb_settings.tsv and h/data/u2b2/mlab_settings.tsv (values of
// one setting in both files joined), and the block's own ports.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fstream>
#include <sstream>

#include "dbcm_attribute.h"
#include "dbcm_device.h"

namespace mlabtest {

struct SETTING_ROW {
    std::string block_type;
    std::string setting;
    std::vector<std::string> values;
};

// The rows of a settings table (block type, setting, comma-separated values).
inline std::vector<SETTING_ROW> read_setting_rows(const std::string& path) {
    std::vector<SETTING_ROW> rows;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        SETTING_ROW row;
        std::string values, v;
        std::getline(fields, row.block_type, '\t');
        std::getline(fields, row.setting, '\t');
        std::getline(fields, values);
        std::istringstream split(values);
        while (std::getline(split, v, ',')) row.values.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

// Block ports of the test's "la_mlab" type.
const std::vector<std::string> MLAB_INPUTS = {"clka", "clkb", "lsim0", "lsim1", "clr", "din0", "din1"};
const std::vector<std::string> MLAB_OUTPUTS = {"dout0", "dout1"};

// `instances`: names of the "la_mlab" instances (each mapped to x 4, y 1 and
// the z values given with add_uid_mapping by the caller when needed).
inline std::unique_ptr<DBCM_DEVICE> make_mlab_device(const std::vector<std::string>& instances) {
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("mlabdev"));
    auto block = [&d](const char* name) {
        IHC_BLOCK* b = d->create_block(BCM_SYMBOL(name));
        b->add_port("i", IHC_PORT_TYPE_INPUT);
        b->add_port("o", IHC_PORT_TYPE_OUTPUT);
        return b;
    };
    std::map<std::string, IHC_BLOCK*> leaves;
    for (const char* t : {"lcb_xleim", "lcb_xatsc", "lcb_xbuffers", "lcb_xclkgen", "lcb_xtdf", "lcb_xclear_pkreg",
                          "lcb_xbbias_inv", "mlab_xlut", "mlab_xleout", "mlab_xreg", "mlab_xlutram", "mlab_xpwrmgmt"})
        leaves[t] = block(t);
    IHC_BLOCK* labclk = block("lcb_xlabclk");
    labclk->add_sub_block(leaves["lcb_xleim"], "xleim");
    labclk->add_sub_block(leaves["lcb_xbuffers"], "xbuffers");
    labclk->add_sub_block(leaves["lcb_xclkgen"], "xclkgen0");
    labclk->add_sub_block(leaves["lcb_xclkgen"], "xclkgen1");
    labclk->add_sub_block(leaves["lcb_xclkgen"], "xclkgen2");
    labclk->add_sub_block(leaves["lcb_xtdf"], "xtdf");
    IHC_BLOCK* secmux = block("mlab_xsecmux");
    secmux->add_sub_block(labclk, "xlabclk");
    secmux->add_sub_block(leaves["lcb_xatsc"], "xatsc");
    secmux->add_sub_block(leaves["lcb_xclear_pkreg"], "xclear_pkreg");
    secmux->add_sub_block(leaves["lcb_xbbias_inv"], "xbbias_inv");
    secmux->add_sub_block(leaves["mlab_xlutram"], "xlutram");
    IHC_BLOCK* ale = block("mlab_xale");
    ale->add_sub_block(leaves["mlab_xlut"], "xlut");
    ale->add_sub_block(leaves["mlab_xleout"], "xleout0");
    ale->add_sub_block(leaves["mlab_xleout"], "xleout1");
    ale->add_sub_block(leaves["mlab_xreg"], "xreg0");
    ale->add_sub_block(leaves["mlab_xreg"], "xreg1");
    IHC_BLOCK* half = block("mlab_xhalf");
    for (int a = 0; a < 5; ++a) half->add_sub_block(ale, ("xale" + std::to_string(a)).c_str());
    IHC_BLOCK* mlab = d->create_block(BCM_SYMBOL("la_mlab"));
    for (const std::string& p : MLAB_INPUTS) mlab->add_port(p.c_str(), IHC_PORT_TYPE_INPUT);
    for (const std::string& p : MLAB_OUTPUTS) mlab->add_port(p.c_str(), IHC_PORT_TYPE_OUTPUT);
    mlab->add_sub_block(secmux, "xsecmux");
    mlab->add_sub_block(leaves["mlab_xpwrmgmt"], "xpwrmgmt");
    mlab->add_sub_block(half, "xtophalf");
    mlab->add_sub_block(half, "xbothalf");
    for (const char* t : {"lcb_xleim", "lcb_xatsc", "lcb_xbuffers", "lcb_xclkgen", "lcb_xtdf", "lcb_xclear_pkreg",
                          "lcb_xbbias_inv", "lcb_xlabclk", "mlab_xsecmux", "mlab_xlut", "mlab_xleout", "mlab_xreg",
                          "mlab_xlutram", "mlab_xpwrmgmt", "mlab_xale", "mlab_xhalf", "la_mlab"})
        d->get_or_create_intent(BCM_SYMBOL(t));
    // Each (type, setting) once, with the values of both tables.
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> settings;
    std::vector<std::pair<std::string, std::string>> order;
    for (const char* file : {"/u2b2/lcb_settings.tsv", "/u2b2/mlab_settings.tsv"})
        for (const SETTING_ROW& row : read_setting_rows(std::string(VX_REGISTRY_DIR) + file)) {
            const auto key = std::make_pair(row.block_type, row.setting);
            if (!settings.count(key)) order.push_back(key);
            std::vector<std::string>& values = settings[key];
            for (const std::string& v : row.values)
                if (std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
        }
    for (const auto& key : order) {
        const std::vector<std::string>& values = settings[key];
        DBCM_ATTRIBUTE* a = DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL(key.second), values.size(), 8);
        for (const std::string& v : values) a->add_setting(BCM_SYMBOL(v));
        a->set_default(BCM_SYMBOL(values.front()));
        d->get_intent(BCM_SYMBOL(key.first))->add_attribute(a);
    }
    d->get_intent(BCM_SYMBOL("mlab_xlut"))->add_attribute(DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL("lut_mask"), 64));
    for (const std::string& name : instances) d->add_bcm_intent_instance(BCM_SYMBOL("la_mlab"), BCM_SYMBOL(name));
    return d;
}

}  // namespace mlabtest
