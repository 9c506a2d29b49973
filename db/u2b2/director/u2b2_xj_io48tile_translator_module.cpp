// The 48-pad IO tile translator and registrar: grouping by the tile at an
// atom's top-level location, and the frame of the tile walk (lane wrappers,
// centre with its IO PLL, the IO register top of a lane pin).
#include "u2b2_xj_io48tile_translator_module.h"

#include <string>
#include <vector>

#include "dbcm_attribute.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "dbcm_intent.h"
#include "diagpost.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_director_debug.h"
#include "u2b2_netlist.h"
#include "u2b2_xj_io48tile_config_creator_module.h"
#include "u2b2_xj_pll_translator_module.h"

namespace {

struct XJ_IO48TILE_TRANSLATOR_SYMBOLS {
    LOCATION_ELEMENT_SYMBOL ddr_tile{"IO_48_DDR_TILE"}, lvds_tile{"IO_48_LVDS_TILE"};
    BASIC_ATOM_TYPE_SYMBOL iopll{"IOPLL"};
    BCM_SYMBOL io48tile{"io48tile"};
    BCM_SYMBOL lvds_wrapper{"io_lane_lvds_wrapper"}, ddr_wrapper{"io_lane_ddr_wrapper"}, io_center{"io_center"};
    BCM_SYMBOL xio_center{"xio_center"}, gpio_reg{"gpio_reg"};
    BCM_SYMBOL io_12_lane{"io_12_lane"}, lvdsio_buf_x2{"io_lvdsio_buf_x2"}, serdes_dpa{"io_serdes_dpa"};
    BCM_SYMBOL ddrio_buf_x2{"io_ddrio_buf_x2"}, gpio_wrapper{"io_gpio_wrapper"}, ioereg_pnr{"io_ioereg_pnr"};
    BCM_SYMBOL clknet_48{"io_clknet_48"}, dll_top{"io_dll_top"}, hmc{"io_hmc"}, oct{"io_oct"};
    BCM_SYMBOL pm_iopll{"pm_iopll"};
    BCM_SYMBOL func_mode{"func_mode"}, lvds{"LVDS"}, ddr{"DDR"};
    BCM_SYMBOL mode{"mode"}, tile_ddr{"TILE_DDR"};
};

const XJ_IO48TILE_TRANSLATOR_SYMBOLS& symbols() {
    static const XJ_IO48TILE_TRANSLATOR_SYMBOLS s;
    return s;
}

const BCM_HPATH* path_of(const U2B2_CONFIG* config) {
    if (config->get_hpath() == nullptr) VX_INTERNAL_ERROR("bcm_hpath != NULL");
    return static_cast<const BCM_HPATH*>(config->get_hpath());
}

// The block type of a record: the intent name of the chip's instance at the
// record's hierarchical path.
BCM_SYMBOL block_type(const U2B2_CONFIG* config, const DBCM_CHIP* chip) {
    return chip->get_device()->get_intent_instance(path_of(config))->get_type();
}

// The name the step errors show for a record.
std::string path_name(const U2B2_CONFIG* config) { return path_of(config)->get_symbol().cname(); }

// The record's children in child-map order (a step may add to a record's
// atoms but never to its children, so the list stays true while it runs).
std::vector<U2B2_CONFIG*> children_of(U2B2_CONFIG* config) {
    std::vector<U2B2_CONFIG*> out;
    for (auto it = config->children_begin(); it != config->children_end(); ++it) out.push_back(it->second);
    return out;
}

// Writes the one setting of a lane wrapper, "func_mode", after the line that
// tells it is chosen without a property; any other attribute of the
// `wrapper` block is an internal error.
void write_func_mode(U2B2_CONFIG* config, DBCM_CHIP* chip, BCM_SYMBOL value, const char* wrapper) {
    const XJ_IO48TILE_TRANSLATOR_SYMBOLS& s = symbols();
    DBCM_INSTANCE& instance = chip->get_instance(path_of(config));
    const DBCM_INTENT& intent = instance.get_intent();
    for (auto it = intent.attribute_begin(); !it.is_end(); ++it) {
        const BCM_SYMBOL name = it.get_value()->get_name();
        if (name != s.func_mode) VX_INTERNAL_ERRORF("Unknown %s attribute %s", wrapper, name.cname());
        u2b2_director_debug("Warning arbitrarily setting bit: %s", name.cname());
        instance.set_symbol(name, value);
    }
}

}  // namespace

// ---- registrar ---------------------------------------------------------------------------------

U2B2_MODULE* U2B2_XJ_IO48TILE_REGISTRAR::create(DEV_FAMILY_ENUM family) {
    if (static_cast<int>(family) != 41 && static_cast<int>(family) != 10) return nullptr;
    return u2b2_make_module<U2B2_XJ_IO48TILE_TRANSLATOR_MODULE, U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE>("io48tile");
}

// ---- grouping ------------------------------------------------------------------------------------

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist,
                                                     const DBCM_DEVICE* device, U2B2_CFG_DB* db) {
    const XJ_IO48TILE_TRANSLATOR_SYMBOLS& s = symbols();
    for (const unsigned atom : *atoms) {
        const VSYM element = netlist->get_element_type(atom, true);
        if (element != s.ddr_tile && element != s.lvds_tile) continue;
        const DBCM_INTENT_INSTANCE* instance = device->get_instance(netlist->get_location(atom, true));
        db->get_config(BCM_SYMBOL(instance->get_path()->get_symbol()))->add_atom(atom);
    }
}

// ---- the frame -----------------------------------------------------------------------------------

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const XJ_IO48TILE_TRANSLATOR_SYMBOLS& s = symbols();
    for (U2B2_CONFIG* child : children_of(config)) {
        const BCM_SYMBOL type = block_type(child, chip);
        if (type == s.lvds_wrapper)
            translate_io_lane_lvds_wrapper(child, chip);
        else if (type == s.ddr_wrapper)
            translate_io_lane_ddr_wrapper(child, chip);
        else if (type != s.io_center)
            VX_INTERNAL_ERRORF("Unknow io_48_tile child config %s", path_name(child).c_str());
    }

    const auto* bridge = dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    if (config->get_netlist_bridge() == nullptr) VX_INTERNAL_ERROR("bridge != NULL");
    const U2B2_NETLIST::NETLIST* atom_netlist = bridge ? bridge->m_atom_netlist : nullptr;
    if (atom_netlist == nullptr) VX_INTERNAL_ERROR("atom_netlist != NULL");
    // The centre's step may add atoms to the tile record: walk a copy.
    const std::vector<unsigned> atoms(config->begin(), config->end());
    for (const unsigned atom : atoms) {
        U2B2_NETLIST::NODE_PTR node = atom_netlist->get_node(atom);
        if (!node.get() || node->get_basic_type() != s.iopll) continue;
        if (!config->has_atom(atom)) config->add_atom(atom);
        U2B2_CONFIG* center = config->get_child(s.xio_center);
        if (!center->has_atom(atom)) center->add_atom(atom);
        translate_io_center(center, chip);
    }
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_center(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const XJ_IO48TILE_TRANSLATOR_SYMBOLS& s = symbols();
    // The tile's kind as the creator recorded it ("TILE_LVDS" in an LVDS
    // tile); a DDR tile records none.
    VSYM recorded;
    const BCM_SYMBOL mode =
        config->properties().find_symbol(s.mode, recorded) ? BCM_SYMBOL(recorded.cname()) : s.tile_ddr;
    chip->get_instance(path_of(config)).set_symbol(s.mode, mode);
    for (U2B2_CONFIG* child : children_of(config)) {
        const BCM_SYMBOL type = block_type(child, chip);
        if (type == s.clknet_48 || type == s.dll_top || type == s.hmc || type == s.oct) continue;
        if (type != s.pm_iopll) VX_INTERNAL_ERRORF("Unknow io_center child config %s", path_name(child).c_str());
        if (config->is_empty()) VX_INTERNAL_ERROR("has_atom(config)");
        const int atom = config->get_atom_of_type(s.iopll);
        if (atom == -1) VX_INTERNAL_ERROR("atom_id != -1");
        u2b2_director_debug("PLL Atom ID %u", static_cast<unsigned>(atom));
        if (!child->has_atom(static_cast<unsigned>(atom))) child->add_atom(static_cast<unsigned>(atom));
        translate_iopll(child, chip);
    }
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_lane_lvds_wrapper(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const XJ_IO48TILE_TRANSLATOR_SYMBOLS& s = symbols();
    write_func_mode(config, chip, s.lvds, "io_lane_lvds_wrapper");
    for (U2B2_CONFIG* child : children_of(config)) {
        const BCM_SYMBOL type = block_type(child, chip);
        if (type == s.io_12_lane)
            translate_io_12_lane(child, chip);
        else if (type == s.serdes_dpa)
            translate_io_serdes_dpa(child, chip);
        else if (type != s.lvdsio_buf_x2)
            VX_INTERNAL_ERRORF("Unknown io_lane_lvds_wrapper child config %s", path_name(child).c_str());
    }
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_lane_ddr_wrapper(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const XJ_IO48TILE_TRANSLATOR_SYMBOLS& s = symbols();
    write_func_mode(config, chip, s.ddr, "io_lane_ddr_wrapper");
    for (U2B2_CONFIG* child : children_of(config)) {
        const BCM_SYMBOL type = block_type(child, chip);
        if (type == s.io_12_lane)
            translate_io_12_lane(child, chip);
        else if (type == s.ddrio_buf_x2)
            translate_io_ddrio_buf_x2(child, chip);
        else
            VX_INTERNAL_ERRORF("Unknown io_lane_ddr_wrapper child config %s", path_name(child).c_str());
    }
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_ioereg_top(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const XJ_IO48TILE_TRANSLATOR_SYMBOLS& s = symbols();
    const DBCM_INTENT& intent = chip->get_instance(path_of(config)).get_intent();
    auto first = intent.attribute_begin();
    if (!first.is_end()) VX_INTERNAL_ERRORF("Unknown ioereg_top attribute %s", first.get_value()->get_name().cname());
    for (U2B2_CONFIG* child : children_of(config)) {
        const BCM_SYMBOL type = block_type(child, chip);
        if (type == s.gpio_wrapper)
            translate_io_gpio_reg(child->get_child(s.gpio_reg), chip);
        else if (type == s.ioereg_pnr)
            translate_io_ioereg_pnr(child, chip);
        else
            VX_INTERNAL_ERRORF("Unknown io_ioereg_top child config %s", path_name(child).c_str());
    }
}

// ---- the sub-block steps -------------------------------------------------------------------------
// The settings of lanes, serdes, buffer pairs, GPIO registers and lane pins
// are not written yet. Each step stops with an internal error
// naming its block, so that a tile is never reported mapped with these
// settings left unwritten.

namespace {
[[noreturn]] void not_built(const char* step, const U2B2_CONFIG* config) {
    VX_INTERNAL_ERRORF("%s: the settings of %s are not built yet", step, path_name(config).c_str());
}
}  // namespace

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_12_lane(U2B2_CONFIG* config, DBCM_CHIP*) {
    not_built("translate_io_12_lane", config);
}
void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_serdes_dpa(U2B2_CONFIG* config, DBCM_CHIP*) {
    not_built("translate_io_serdes_dpa", config);
}
void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_ddrio_buf_x2(U2B2_CONFIG* config, DBCM_CHIP*) {
    not_built("translate_io_ddrio_buf_x2", config);
}
void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_gpio_reg(U2B2_CONFIG* config, DBCM_CHIP*) {
    not_built("translate_io_gpio_reg", config);
}
void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_ioereg_pnr(U2B2_CONFIG* config, DBCM_CHIP*) {
    not_built("translate_io_ioereg_pnr", config);
}
void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_iopll(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    if (config->is_empty()) {
        u2b2_director_debug("Powerdown iopll: %s", path_name(config).c_str());
        return;
    }
    u2b2_director_debug("Translating iopll: %s", path_name(config).c_str());
    U2B2_XJ_PLL_TRANSLATOR_MODULE pll;
    pll.translate(config, chip);
}
