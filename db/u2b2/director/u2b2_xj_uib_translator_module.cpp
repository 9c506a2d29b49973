// The UIB module: registrar, grouping and translation.
#include "u2b2_xj_uib_translator_module.h"

#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "diagpost.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_director_debug.h"
#include "u2b2_netlist.h"
#include "u2b2_xj_uib_config_creator_module.h"

namespace {

// Element types and basic atom types of UIB atoms carry the same names.
struct XJ_UIB_SYMBOLS {
    // The element symbols and the type symbols are separate kinds built from the same text:
    // group_atoms compares against the first pair, translate and validate against the second.
    LOCATION_ELEMENT_SYMBOL wdrc_element{"UIB_WDRC"}, rdrc_element{"UIB_RDRC"};
    BASIC_ATOM_TYPE_SYMBOL wdrc_type{"UIB_WDRC"}, rdrc_type{"UIB_RDRC"};
};

const XJ_UIB_SYMBOLS& symbols() {
    // Built on the first call and shared by later ones, so the symbols are interned when first
    // needed and not during static initialisation.
    static const XJ_UIB_SYMBOLS s;
    return s;
}

}  // namespace

U2B2_MODULE* U2B2_XJ_UIB_REGISTRAR::create(DEV_FAMILY_ENUM family) {
    const int f = static_cast<int>(family);
    if (f != 41 && f != 10) {
        u2b2_director_debug("Critical Warning: No modules defined for family");
        return nullptr;
    }
    return u2b2_make_module<U2B2_XJ_UIB_TRANSLATOR_MODULE, U2B2_XJ_UIB_CONFIG_CREATOR_MODULE>("uib");
}

// Leaves the set unchanged, skips other elements, and files each match under the path symbol of
// the intent instance at its location. The records must exist before this runs, because none is
// created here.
void U2B2_XJ_UIB_TRANSLATOR_MODULE::group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist,
                                                const DBCM_DEVICE* device, U2B2_CFG_DB* db) {
    const XJ_UIB_SYMBOLS& s = symbols();
    for (const unsigned atom : *atoms) {
        const VSYM element = netlist->get_element_type(atom, false);
        if (element != s.wdrc_element && element != s.rdrc_element) continue;
        const DBCM_COORDINATE at = netlist->get_location(atom, true);
        const DBCM_INTENT_INSTANCE* instance = device->get_instance(at);
        if (!instance)
            VX_INTERNAL_ERRORF("Could not find intent instance at (%d,%d,%d)", at.get_x(), at.get_y(), at.get_z());
        const BCM_SYMBOL uid = instance->get_path()->get_symbol();
        VX_ASSERT_TEXT(db->config_exists(uid), "db->config_exists(uid)");
        db->get_config(uid)->add_atom(atom);
    }
}

void U2B2_XJ_UIB_TRANSLATOR_MODULE::translate(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    VX_ASSERT_TEXT(config != nullptr && chip != nullptr, "config != NULL && chip != NULL");
    m_config = config;
    // Each record gets its own attribute translator, bound to that config and chip. The previous
    // one is destroyed here, so a pointer taken from get_attribute_translator() holds only until
    // the next translate().
    m_attribute_translator.reset(new U2B2_UIB_ATTRIBUTE_TRANSLATOR(config, chip));
    if (config->is_empty()) {
        write_settings(config, chip, true);
        return;
    }
    const auto* bridge =
        dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    VX_ASSERT_TEXT(bridge != nullptr, "bridge != NULL");
    VX_ASSERT_TEXT(bridge->m_atom_netlist != nullptr, "atom_netlist != NULL");
    {
        // The empty case has returned above, so begin() refers to an atom. Only this first atom's
        // type is tested here.
        U2B2_NETLIST::NODE_PTR node = bridge->m_atom_netlist->get_node(*config->begin());
        VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
        const VSYM type = node->get_basic_type();
        if (type != symbols().wdrc_type && type != symbols().rdrc_type) VX_INTERNAL_ERROR("invalid atom_type");
    }
    // The checks come before the first setting is written; a record without atoms never reaches
    // them.
    validate();
    write_settings(config, chip, false);
}

void U2B2_XJ_UIB_TRANSLATOR_MODULE::validate() {
    const XJ_UIB_SYMBOLS& s = symbols();
    m_attribute_translator->check_atom_types(s.wdrc_type, s.rdrc_type);
    m_attribute_translator->check_slice_locations();
    m_attribute_translator->check_slice_array();
    m_attribute_translator->check_drc_pairs();
}

void U2B2_XJ_UIB_TRANSLATOR_MODULE::write_settings(U2B2_CONFIG* config, DBCM_CHIP* chip, bool empty) {
    (void)chip;
    const U2B2_UIB_ATTRIBUTE_TRANSLATOR& t = *m_attribute_translator;
    // A config without a path gets no settings. set_sigctrl and set_clkio_output take no `empty`
    // flag, so they are called in the same way for used and unused blocks.
    if (const VSYM_HPATH* path = config->get_hpath()) {
        t.set_wdrc_modes(path, empty);
        t.set_rdrc_modes(path, empty);
    }
    if (const VSYM_HPATH* path = config->get_hpath()) {
        t.set_sigctrl(path);
        t.set_clrctrl(path, empty);
        t.set_clock_locations(path, empty);
        t.set_clock_enables(path, empty);
    }
    if (const VSYM_HPATH* path = config->get_hpath()) {
        t.set_io_outputs(path, empty);
        t.set_clkio_output(path);
    }
}
