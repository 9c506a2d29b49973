// DSP atoms for the tests of the Caldrix DSP module: a MAC atom with every
// cell parameter the creator reads (each overridable), its terms and
// connections, written as atom text and read into a chip entry; records over
// the entry's atoms; a device with one "ds_dsp" block carrying the block's
// routing ports and the 81 settings of h/data/u2b2_core/dsp_block_settings.tsv;
// a device for the floating-point DSP translator from the DSP setting tables.
#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cdb_atom_text.h"
#include "chipentries.h"
#include "dbcm_attribute.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "u2b2_cfg_db.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_config.h"
#include "u2b2_netlist_factory.h"

namespace dsptest {

// One atom's lines: the parameters the creator reads, with an 18x19 mode, no
// preadder, the coefficient bank off, every clock "NO_CLK" and every flag off.
struct DSP_ATOM {
    unsigned id = 1;
    std::string type = "CALDRIX_MAC";
    std::map<std::string, std::string> params;  // "<kind> <key>" -> value
    std::vector<std::string> lines;             // term lines

    explicit DSP_ATOM(unsigned atom_id = 1, const char* atom_type = "CALDRIX_MAC") : id(atom_id), type(atom_type) {
        set("enum", 131, 2);
        set("int", 324, 0);
        for (int key : {161, 150, 162, 155}) set("enum", key, 1);
        for (int key : {476, 477, 480, 481, 482, 483, 523, 465, 473, 475, 478, 479}) set("bool", key, 0);
        for (int key : {360, 364, 357, 367, 354, 362, 358, 356, 353, 361, 359, 366, 368, 363, 355, 365}) set("int", key, 0);
        set("int", 323, 0);
        for (int key : {148, 149, 151, 152, 153, 154, 157, 158, 159, 160, 163, 164, 165, 187}) set("enum", key, 0);
    }
    DSP_ATOM& set(const char* kind, int key, long long value) {
        params[std::string(kind) + " " + std::to_string(key)] = std::to_string(value);
        return *this;
    }
    DSP_ATOM& unset(const char* kind, int key) {
        params.erase(std::string(kind) + " " + std::to_string(key));
        return *this;
    }
    DSP_ATOM& iterm(const std::string& type_name, int from, int to, const char* flags = "") {
        for (int i = from; i <= to; ++i) lines.push_back("iterm " + type_name + " " + std::to_string(i) + " " + flags);
        return *this;
    }
    DSP_ATOM& oterm(const std::string& type_name, int from, int to) {
        for (int i = from; i <= to; ++i) lines.push_back("oterm " + type_name + " " + std::to_string(i));
        return *this;
    }
    std::string text() const {
        std::string t = "atom " + std::to_string(id) + " " + type + " dsp" + std::to_string(id) + " - unplaced\n";
        for (const auto& p : params) t += "param " + p.first + " " + p.second + "\n";
        for (const std::string& l : lines) t += l + "\n";
        return t;
    }
};

// A netlist of atoms and connections ("connect ..." lines) with its views.
class DSP_NETLIST {
public:
    bool read(const std::vector<DSP_ATOM>& atoms, const std::vector<std::string>& connections, std::string* error) {
        std::string text = "vornexa-atoms 1\npart -\n";
        for (const DSP_ATOM& a : atoms) text += a.text();
        for (const std::string& c : connections) text += c + "\n";
        entry.reset(cdb_parse_atom_netlist("dsp.atoms", text.data(), text.size(), error));
        if (!entry) return false;
        make_views();
        return true;
    }
    bool read_file(const std::string& path, std::string* error) {
        entry.reset(cdb_read_atom_netlist(path.c_str(), error));
        if (!entry) return false;
        make_views();
        return true;
    }
    // A record of module "dsp" over the atoms.
    std::unique_ptr<U2B2_CONFIG> record(std::initializer_list<unsigned> atoms, const BCM_HPATH* path = nullptr) {
        std::unique_ptr<U2B2_CONFIG> r(new U2B2_CONFIG(BCM_SYMBOL("dsp"), BCM_SYMBOL("ds_dsp")));
        r->set_netlist_abstraction(abstraction.get());
        r->set_netlist_bridge(bridge.get());
        r->properties().set_symbol(VSYM("UID"), VSYM("DSP_X1_Y1"));
        if (path) r->set_hpath(path);
        for (unsigned a : atoms) r->add_atom(a);
        return r;
    }

    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry;
    std::unique_ptr<U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION> abstraction;
    std::unique_ptr<U2B2_NETLIST::NETLIST> view;
    std::unique_ptr<U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP> bridge;

private:
    void make_views() {
        abstraction.reset(new U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION(entry->get_atom_netlist()));
        view.reset(U2B2_NETLIST_FACTORY::create(nullptr, entry->get_atom_netlist(), nullptr));
        bridge.reset(new U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP(view.get(), nullptr));
    }
};

// A row of the translator's settings table.
struct SETTING_ROW {
    std::string step, setting, kind;
    unsigned width = 0;
    std::vector<std::string> values;  // the setting values, in row order
};

inline std::vector<SETTING_ROW> read_setting_rows(const std::string& path) {
    std::vector<SETTING_ROW> rows;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        SETTING_ROW row;
        std::string width, values;
        std::getline(cells, row.step, '\t');
        std::getline(cells, row.setting, '\t');
        std::getline(cells, row.kind, '\t');
        std::getline(cells, width, '\t');
        std::getline(cells, values, '\t');
        if (row.kind == "bitvec") row.width = static_cast<unsigned>(std::stoul(width));
        std::istringstream pairs(values);
        std::string pair;
        while (std::getline(pairs, pair, ';')) {
            const std::size_t eq = pair.find('=');
            const std::string value = eq == std::string::npos ? pair : pair.substr(eq + 1);
            bool known = false;
            for (const std::string& v : row.values) known = known || v == value;
            if (!known) row.values.push_back(value);
        }
        rows.push_back(row);
    }
    return rows;
}

// A device with the DSP blocks "DSP_X1_Y1" and "DSP_X1_Y2" ("ds_dsp") at
// (1, 1, 0) and (1, 2, 0): the routing ports and every setting of the table.
inline std::unique_ptr<DBCM_DEVICE> make_dsp_device(const std::string& settings_path) {
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("xjdspdev"));
    IHC_BLOCK* b = d->create_block(BCM_SYMBOL("ds_dsp"));
    const struct {
        const char* name;
        int count;
        IHC_PORT_TYPE type;
    } buses[] = {{"leim", 150, IHC_PORT_TYPE_INPUT},      {"labclk", 5, IHC_PORT_TYPE_INPUT},
                 {"cascadein", 27, IHC_PORT_TYPE_INPUT},  {"chainin", 64, IHC_PORT_TYPE_INPUT},
                 {"macoutl", 38, IHC_PORT_TYPE_OUTPUT},   {"macoutr", 37, IHC_PORT_TYPE_OUTPUT},
                 {"cascadeout", 27, IHC_PORT_TYPE_OUTPUT}, {"chainout", 64, IHC_PORT_TYPE_OUTPUT}};
    for (const auto& bus : buses)
        for (int i = 0; i < bus.count; ++i) b->add_port(std::string(bus.name) + "[" + std::to_string(i) + "]", bus.type);
    d->get_or_create_intent(BCM_SYMBOL("ds_dsp"));
    for (const SETTING_ROW& row : read_setting_rows(settings_path)) {
        DBCM_ATTRIBUTE* a = nullptr;
        if (row.kind == "bitvec") {
            a = DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL(row.setting.c_str()), row.width);
        } else {
            a = DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL(row.setting.c_str()), row.values.size(), 8);
            for (const std::string& v : row.values) a->add_setting(BCM_SYMBOL(v.c_str()));
            a->set_default(BCM_SYMBOL(row.values.front().c_str()));
        }
        d->get_intent(BCM_SYMBOL("ds_dsp"))->add_attribute(a);
    }
    d->add_bcm_intent_instance(BCM_SYMBOL("ds_dsp"), BCM_SYMBOL("DSP_X1_Y1"));
    d->add_bcm_intent_instance(BCM_SYMBOL("ds_dsp"), BCM_SYMBOL("DSP_X1_Y2"));
    d->add_uid_mapping(BCM_SYMBOL("DSP_X1_Y1"), 1, 1, 0);
    d->add_uid_mapping(BCM_SYMBOL("DSP_X1_Y2"), 1, 2, 0);
    return d;
}

// A device with the block "DSP_X1_Y1" ("ds_dsp") at (1, 1, 0) for the
// floating-point DSP translator: its routing ports, a CUSTOM attribute per
// setting of the DSP setting tables (h/data/u2b2_core/dsp_setting_tables.tsv)
// holding the values of its rows, and the four DIRECT attributes it writes.
inline std::unique_ptr<DBCM_DEVICE> make_fp_dsp_device(const std::string& tables_path) {
    std::map<std::string, std::vector<std::string>> values;
    std::vector<std::string> order;
    std::ifstream in(tables_path);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string setting, key, value;
        std::getline(cells, setting, '\t');
        std::getline(cells, key, '\t');
        std::getline(cells, value, '\t');
        if (!values.count(setting)) order.push_back(setting);
        std::vector<std::string>& v = values[setting];
        bool known = false;
        for (const std::string& x : v) known = known || x == value;
        if (!known) v.push_back(value);
    }
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("fpdspdev"));
    IHC_BLOCK* b = d->create_block(BCM_SYMBOL("ds_dsp"));
    const struct {
        const char* name;
        int count;
        IHC_PORT_TYPE type;
    } buses[] = {{"leim", 150, IHC_PORT_TYPE_INPUT},      {"labclk", 5, IHC_PORT_TYPE_INPUT},
                 {"cascadein", 27, IHC_PORT_TYPE_INPUT},  {"chainin", 64, IHC_PORT_TYPE_INPUT},
                 {"macoutl", 38, IHC_PORT_TYPE_OUTPUT},   {"macoutr", 37, IHC_PORT_TYPE_OUTPUT},
                 {"cascadeout", 27, IHC_PORT_TYPE_OUTPUT}, {"chainout", 64, IHC_PORT_TYPE_OUTPUT}};
    for (const auto& bus : buses)
        for (int i = 0; i < bus.count; ++i) b->add_port(std::string(bus.name) + "[" + std::to_string(i) + "]", bus.type);
    DBCM_INTENT* intent = d->get_or_create_intent(BCM_SYMBOL("ds_dsp"));
    for (const std::string& setting : order) {
        const std::vector<std::string>& v = values[setting];
        DBCM_ATTRIBUTE* a = DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL(setting.c_str()), v.size(), 8);
        for (const std::string& x : v) a->add_setting(BCM_SYMBOL(x.c_str()));
        a->set_default(BCM_SYMBOL(v.front().c_str()));
        intent->add_attribute(a);
    }
    for (const auto& direct : {std::make_pair("dsp_preload", 6), std::make_pair("dsp_coef_l", 144),
                               std::make_pair("dsp_coef_h", 144), std::make_pair("dsp_proginv", 108)})
        intent->add_attribute(DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL(direct.first), direct.second));
    d->add_bcm_intent_instance(BCM_SYMBOL("ds_dsp"), BCM_SYMBOL("DSP_X1_Y1"));
    d->add_uid_mapping(BCM_SYMBOL("DSP_X1_Y1"), 1, 1, 0);
    return d;
}

}  // namespace dsptest
