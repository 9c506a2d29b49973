// Shared by the LAB control-block solver tests, benchmark and fuzz target: a
// LAB record over an atom netlist of registers and LUTs whose control ports
// (clock, enable, clear, synchronous clear and load) read numbered drivers,
// with a "la_lab" routing block; and a block-configuration device whose LAB
// holds the control-block elements with the settings of a table.
#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dbcm_attribute.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "u2b2_a2c_interface.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_netlist.h"
#include "u2b2_test_support.h"
#include "u2b2_xj_lab_ibr_module_lcb.h"

namespace lcbtest {

using u2test::NETLIST_BUILDER;

// One register: its place z and, per control port, 0 for no port, -1 for a
// port without driver or n > 0 for driver n; `global` and `inverted` list
// the ports by letter (c clock, e enable, a clear, s sclr, l sload).
struct FF {
    int z;
    int clk = 0, ena = 0, aclr = 0, sclr = 0, sload = 0;
    const char* global = "";
    const char* inverted = "";
    int pulse = 0;
};

// A LUT at z whose type-2 input (carry-in) is absent (0), tied to ground
// (-2), tied to VCC (-3) or driven by driver n.
struct LUT {
    int z;
    int carry_in = 0;
};

// A bridge with no routing side: the solver only asks that there is one.
struct NO_ROUTES_BRIDGE : U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL {
    NO_ROUTES_BRIDGE() : ATOM_ROUTE_NETLIST_BRIDGE_IMPL(nullptr, nullptr) {}
    U2B2_NETLIST::NODE_PTR get_equivalent_re_node(const U2B2_NETLIST::OTERM_PTR&) const override {
        return U2B2_NETLIST::NODE_PTR();
    }
    U2B2_NETLIST::NODE_PTR get_equivalent_re_node(const U2B2_NETLIST::ITERM_PTR&) const override {
        return U2B2_NETLIST::NODE_PTR();
    }
};

class LAB_RECORD {
public:
    LAB_RECORD()
        : cfg(new U2B2_CONFIG()),
          block(CDB_IBR_SYMBOL("la_lab"), GEN_COORD(1, 1, 0, 0), CDB_IBR_GRAPH::find(CDB_IBR_SYMBOL("la_lab"))) {
        if (!U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::create_instance();
        if (!A2C_INTERFACE::get_instance()) A2C_INTERFACE::create_instance();
        cfg->set_netlist_bridge(&bridge);
        cfg->set_ibr_block(&block);
    }

    CDB_ATOM_OTERM* driver(int n) {
        CDB_ATOM_OTERM*& out = m_drivers[n];
        if (!out) {
            CDB_ATOM_NODE* node = b.atom(900 + n, CDB_ATOM_CALDRIX_LCELL_COMB);
            out = NETLIST_BUILDER::oterm(node, DB_OUTPUT_COMB_OUT);
        }
        return out;
    }

    void add(unsigned id, const FF& f) {
        CDB_ATOM_NODE* node = b.atom(id, CDB_ATOM_CALDRIX_FF);
        CDB_ATOM_OTERM* q = NETLIST_BUILDER::oterm(node, DB_OUTPUT_REGOUT);
        CDB_ATOM_NODE* sink = b.atom(5000 + id, CDB_ATOM_CALDRIX_FF);
        q->insert_fanout(NETLIST_BUILDER::iterm(sink, DB_INPUT_REG_DATA_IN));
        port(node, DB_INPUT_CLK, f.clk, 'c', f);
        port(node, DB_INPUT_ENA, f.ena, 'e', f);
        port(node, DB_INPUT_ACLR, f.aclr, 'a', f);
        port(node, DB_INPUT_SCLR, f.sclr, 's', f);
        port(node, DB_INPUT_SLOAD, f.sload, 'l', f);
        CDB_PARAM_VALUE pulse;
        pulse.number = f.pulse;
        node->set_parameter(CDB_PARAM_KEY{CDB_PARAM_ENUM, 72}, pulse);
        place(id, f.z);
    }

    void add(unsigned id, const LUT& l) {
        CDB_ATOM_NODE* node = b.atom(id, CDB_ATOM_CALDRIX_LCELL_COMB);
        driver(100 + static_cast<int>(id))->insert_fanout(NETLIST_BUILDER::iterm(node, DB_INPUT_DATAA));
        CDB_ATOM_NODE* sink = b.atom(5000 + id, CDB_ATOM_CALDRIX_FF);
        NETLIST_BUILDER::oterm(node, DB_OUTPUT_COMB_OUT)->insert_fanout(NETLIST_BUILDER::iterm(sink, DB_INPUT_REG_DATA_IN));
        if (l.carry_in != 0) {
            CDB_ATOM_ITERM* t = NETLIST_BUILDER::iterm(node, DB_INPUT_CARRY_IN);
            if (l.carry_in == -2) t->set_tie(CDB_NET_ITERM::TIE_GND);
            if (l.carry_in == -3) t->set_tie(CDB_NET_ITERM::TIE_VCC);
            if (l.carry_in > 0) driver(l.carry_in)->insert_fanout(t);
        }
        place(id, l.z);
    }

    void place(unsigned id, int z) {
        U2B2_CFG_DB_MANAGER::get_instance()->set_location(id, GEN_COORD(1, 1, z, 0));
        cfg->add_atom(id);
    }

    // The abstraction over the netlist as it is now.
    void bind() {
        view.reset(new U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION(b.netlist.get()));
        cfg->set_netlist_abstraction(view.get());
    }

    bool routed(const char* from, const char* to) const { return block.is_routed(CDB_IBR_SYMBOL(from), CDB_IBR_SYMBOL(to)); }

    NETLIST_BUILDER b;
    std::unique_ptr<U2B2_CONFIG> cfg;
    NO_ROUTES_BRIDGE bridge;
    CDB_IBR_BLOCK block;
    std::unique_ptr<U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION> view;

private:
    static bool has(const char* letters, char c) { return std::string(letters).find(c) != std::string::npos; }
    void port(CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE type, int source, char letter, const FF& f) {
        if (source == 0) return;
        CDB_ATOM_ITERM* t = NETLIST_BUILDER::iterm(node, type);
        if (source > 0) driver(source)->insert_fanout(t);
        t->set_global(has(f.global, letter));
        t->set_inverted(has(f.inverted, letter));
    }
    std::map<int, CDB_ATOM_OTERM*> m_drivers;
};

// ---- the block-configuration side --------------------------------------------

// Rows of the settings table: block type, setting, its values.
struct SETTING_ROW {
    std::string block_type;
    std::string setting;
    std::vector<std::string> values;
};

inline std::vector<SETTING_ROW> read_setting_rows(const std::string& path) {
    std::vector<SETTING_ROW> rows;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        SETTING_ROW row;
        std::string values;
        std::getline(fields, row.block_type, '\t');
        std::getline(fields, row.setting, '\t');
        std::getline(fields, values);
        std::istringstream split(values);
        std::string v;
        while (std::getline(split, v, ',')) row.values.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

// The LAB's control-block elements: element path and block type, in the
// order the settings are listed.
struct ELEMENT {
    const char* path;
    const char* block_type;
};
inline const std::vector<ELEMENT>& lcb_elements() {
    static const std::vector<ELEMENT> elements = {
        {"xsecmux/xlabclk/xleim", "lcb_xleim"},         {"xsecmux/xatsc", "lcb_xatsc"},
        {"xsecmux/xlabclk/xbuffers", "lcb_xbuffers"},   {"xsecmux/xlabclk/xclkgen0", "lcb_xclkgen"},
        {"xsecmux/xlabclk/xclkgen1", "lcb_xclkgen"},    {"xsecmux/xlabclk/xclkgen2", "lcb_xclkgen"},
        {"xsecmux/xlabclk/xtdf", "lcb_xtdf"},           {"xsecmux/xclear_pkreg", "lcb_xclear_pkreg"},
        {"xsecmux/xbbias_inv", "lcb_xbbias_inv"}};
    return elements;
}

// A device with one LAB instance "LAB_X1_Y1" of type "la_lab" holding the
// elements above, each with the settings of its block type.
inline std::unique_ptr<DBCM_DEVICE> make_lcb_device(const std::vector<SETTING_ROW>& rows) {
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("lcbdev"));
    auto block = [&d](const char* name) {
        IHC_BLOCK* b = d->create_block(BCM_SYMBOL(name));
        b->add_port("i", IHC_PORT_TYPE_INPUT);
        b->add_port("o", IHC_PORT_TYPE_OUTPUT);
        return b;
    };
    std::map<std::string, IHC_BLOCK*> leaves;
    for (const char* t : {"lcb_xleim", "lcb_xatsc", "lcb_xbuffers", "lcb_xclkgen", "lcb_xtdf", "lcb_xclear_pkreg",
                          "lcb_xbbias_inv"})
        leaves[t] = block(t);
    IHC_BLOCK* labclk = block("lcb_xlabclk");
    labclk->add_sub_block(leaves["lcb_xleim"], "xleim");
    labclk->add_sub_block(leaves["lcb_xbuffers"], "xbuffers");
    labclk->add_sub_block(leaves["lcb_xclkgen"], "xclkgen0");
    labclk->add_sub_block(leaves["lcb_xclkgen"], "xclkgen1");
    labclk->add_sub_block(leaves["lcb_xclkgen"], "xclkgen2");
    labclk->add_sub_block(leaves["lcb_xtdf"], "xtdf");
    IHC_BLOCK* secmux = block("lcb_xsecmux");
    secmux->add_sub_block(labclk, "xlabclk");
    secmux->add_sub_block(leaves["lcb_xatsc"], "xatsc");
    secmux->add_sub_block(leaves["lcb_xclear_pkreg"], "xclear_pkreg");
    secmux->add_sub_block(leaves["lcb_xbbias_inv"], "xbbias_inv");
    IHC_BLOCK* lab = block("la_lab");
    lab->add_sub_block(secmux, "xsecmux");
    for (const char* t : {"lcb_xleim", "lcb_xatsc", "lcb_xbuffers", "lcb_xclkgen", "lcb_xtdf", "lcb_xclear_pkreg",
                          "lcb_xbbias_inv", "lcb_xlabclk", "lcb_xsecmux", "la_lab"})
        d->get_or_create_intent(BCM_SYMBOL(t));
    for (const SETTING_ROW& row : rows) {
        DBCM_ATTRIBUTE* a = DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL(row.setting), row.values.size(), 4);
        for (const std::string& v : row.values) a->add_setting(BCM_SYMBOL(v));
        a->set_default(BCM_SYMBOL(row.values.front()));
        d->get_intent(BCM_SYMBOL(row.block_type))->add_attribute(a);
    }
    d->add_bcm_intent_instance(BCM_SYMBOL("la_lab"), BCM_SYMBOL("LAB_X1_Y1"));
    return d;
}

// "element setting value" lines of every setting the table lists.
inline std::string settings_listing(DBCM_CHIP& chip, const DBCM_DEVICE& d, const std::vector<SETTING_ROW>& rows) {
    std::string out;
    for (const ELEMENT& e : lcb_elements()) {
        DBCM_INSTANCE& inst = chip.get_instance(d.get_path(std::string("LAB_X1_Y1/") + e.path));
        for (const SETTING_ROW& row : rows) {
            if (row.block_type != e.block_type) continue;
            const BCM_SYMBOL attribute(row.setting);
            out += std::string(e.path) + " " + row.setting + " " +
                   (inst.symbol_exists(attribute) ? inst.get_symbol(attribute).cname() : "<unset>") + "\n";
        }
    }
    return out;
}

}  // namespace lcbtest
