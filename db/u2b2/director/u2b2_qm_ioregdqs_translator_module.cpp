// The family-8 IO register and strobe translator: grouping, the record walk,
// the data-out and strobe control selects.
#include "u2b2_qm_ioregdqs_translator_module.h"

#include <string>

#include "cellnetlist.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "diagpost.h"
#include "dstr_translator.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_attribute_write.h"
#include "u2b2_qm_ioregdqs_config_creator_module.h"

namespace {

struct IOREGDQS_SYMBOLS {
    LOCATION_ELEMENT_SYMBOL io{"IO"}, dqs_logic{"DQS_LOGIC"};
    BCM_SYMBOL ir_oreg{"ir_oreg"}, ir_dqs_sel{"ir_dqs_sel"}, ir_dqs_lgc_top{"ir_dqs_lgc_top"};
    BCM_SYMBOL dout_sel{"a_rb_dout_sel"}, dqs_ctl_sel{"a_rb_dqs_ctl_sel"};
    BCM_SYMBOL sel_2xff{"OREG_SEL_2XFF"}, sel_sdr_dly{"OREG_SEL_SDR_DLY"}, sel_sdr{"OREG_SEL_SDR"},
        sel_iodout0{"OREG_SEL_IODOUT0"};
    BCM_SYMBOL driver{"DQS_DELAY_CHAIN_DRIVER"};
    BCM_SYMBOL left{"LEFT"}, right{"RIGHT"}, core{"CORE"}, undriven{"UNDRIVEN"};
    BCM_SYMBOL dll1{"DQS_CTRL_SEL_DLL1IN"}, dll2{"DQS_CTRL_SEL_DLL2IN"}, core_in{"DQS_CTRL_SEL_CORE_IN"},
        ctrl0{"DQS_CTRL_SEL_0"};
};

const IOREGDQS_SYMBOLS& symbols() {
    static const IOREGDQS_SYMBOLS s;
    return s;
}

// Basic types and elements of the output register's atoms.
constexpr int BASIC_DDIO_OUT = 28, BASIC_FF = 45;
constexpr int ELEMENT_FF = 596, ELEMENT_DDIO_OUT = 607;
constexpr int PHYS_IMPL_DEFAULT = 1;

const U2B2_NETLIST::NETLIST* atom_netlist_of(const U2B2_CONFIG* config) {
    const auto* bridge =
        dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    const U2B2_NETLIST::NETLIST* netlist = bridge ? bridge->m_atom_netlist : nullptr;
    VX_ASSERT_TEXT(netlist != nullptr, "atom_netlist != NULL");
    return netlist;
}

}  // namespace

U2B2_MODULE* U2B2_QM_IOREGDQS_REGISTRAR::create(DEV_FAMILY_ENUM family) {
    if (static_cast<int>(family) != 8) return nullptr;
    return u2b2_make_module<U2B2_QM_IOREGDQS_TRANSLATOR_MODULE, U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE>("ioregdqs");
}

void U2B2_QM_IOREGDQS_TRANSLATOR_MODULE::group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist,
                                                     const DBCM_DEVICE* device, U2B2_CFG_DB* db) {
    const IOREGDQS_SYMBOLS& s = symbols();
    for (const unsigned atom : *atoms) {
        const VSYM element = netlist->get_element_type(atom, true);
        if (element != s.io && element != s.dqs_logic) continue;
        const DBCM_COORDINATE at = netlist->get_location(atom, true);
        if (!device->instance_exists(at)) continue;
        const DBCM_INTENT_INSTANCE* instance = device->get_instance(at);
        db->get_config(instance->get_path()->get_symbol())->add_atom(atom);
    }
}

void U2B2_QM_IOREGDQS_TRANSLATOR_MODULE::translate(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    VX_ASSERT_TEXT(config != nullptr && chip != nullptr, "config != NULL && chip != NULL");
    translate_config_hier(config, chip);
}

void U2B2_QM_IOREGDQS_TRANSLATOR_MODULE::translate_config_hier(U2B2_CONFIG* config, DBCM_CHIP* chip) const {
    translate_config_level(config, chip);
    const VSYM_HPATH* path = config->get_hpath();
    VX_ASSERT_TEXT(path != nullptr, "bcm_hpath != NULL");
    for (auto it = path->children_begin(); it != path->children_end(); ++it)
        translate_config_hier(config->get_child(BCM_SYMBOL(it->first)), chip);
}

void U2B2_QM_IOREGDQS_TRANSLATOR_MODULE::translate_config_level(U2B2_CONFIG* config, DBCM_CHIP* chip) const {
    const IOREGDQS_SYMBOLS& s = symbols();
    const VSYM_HPATH* path = config->get_hpath();
    VX_ASSERT_TEXT(path != nullptr, "bcm_hpath != NULL");
    const DBCM_INTENT_INSTANCE* instance =
        chip->get_device()->get_intent_instance(static_cast<const BCM_HPATH*>(path));
    VX_ASSERT_TEXT(instance != nullptr, "intent_instance != NULL");
    const BCM_SYMBOL type = instance->get_type();
    if (type == s.ir_oreg)
        translate_ir_oreg(config, chip);
    else if (type == s.ir_dqs_sel)
        translate_ir_dqs_sel(config, chip);
}

void U2B2_QM_IOREGDQS_TRANSLATOR_MODULE::translate_ir_oreg(U2B2_CONFIG* config, DBCM_CHIP* chip) const {
    const IOREGDQS_SYMBOLS& s = symbols();
    DBCM_INSTANCE& instance = chip->get_instance(static_cast<const BCM_HPATH*>(config->get_hpath()));
    const bool a = get_atom(config, BASIC_FF, ELEMENT_FF, PHYS_IMPL_DEFAULT, 0).get() != nullptr;
    const bool b = get_atom(config, BASIC_DDIO_OUT, ELEMENT_DDIO_OUT, PHYS_IMPL_DEFAULT, 0).get() != nullptr;
    const bool c = get_atom(config, BASIC_FF, ELEMENT_DDIO_OUT, PHYS_IMPL_DEFAULT, 0).get() != nullptr;
    BCM_SYMBOL value = s.sel_iodout0;
    if (b)
        value = a ? s.sel_2xff : s.sel_sdr_dly;
    else if (c)
        value = s.sel_sdr;
    set_attribute(instance, s.dout_sel, value);
}

void U2B2_QM_IOREGDQS_TRANSLATOR_MODULE::translate_ir_dqs_sel(U2B2_CONFIG* config, DBCM_CHIP* chip) const {
    const IOREGDQS_SYMBOLS& s = symbols();
    DBCM_INSTANCE& instance = chip->get_instance(static_cast<const BCM_HPATH*>(config->get_hpath()));
    const U2B2_CONFIG* top = find_parent_config_of_type(config, s.ir_dqs_lgc_top, chip->get_device());
    VSYM driver;
    if (!top->properties().find_symbol(s.driver, driver)) driver = VSYM();
    BCM_SYMBOL value;
    if (driver == s.left)
        value = s.dll1;
    else if (driver == s.right)
        value = s.dll2;
    else if (driver == s.core)
        value = s.core_in;
    else if (driver == s.undriven)
        value = s.ctrl0;
    else
        VX_INTERNAL_ERROR("Unexpected KVP setting");
    set_attribute(instance, s.dqs_ctl_sel, value);
}

int U2B2_QM_IOREGDQS_TRANSLATOR_MODULE::get_same_type_index(unsigned atom, const U2B2_CONFIG* config) const {
    int32_t value = -1;
    const std::string key = "SAME_TYPE_INDEX_" + std::to_string(atom);
    return config->properties().find_int32(BCM_SYMBOL(key), value) ? value : -1;
}

U2B2_NETLIST::NODE_PTR U2B2_QM_IOREGDQS_TRANSLATOR_MODULE::get_atom(const U2B2_CONFIG* config,
                                                                   const BASIC_ATOM_TYPE_SYMBOL& type,
                                                                   const LOCATION_ELEMENT_SYMBOL& element,
                                                                   const PHYS_IMPL_SYMBOL& phys_impl,
                                                                   int index) const {
    const U2B2_NETLIST::NETLIST* netlist = atom_netlist_of(config);
    U2B2_NETLIST::NODE_PTR found;
    for (const unsigned atom : *config) {
        U2B2_NETLIST::NODE_PTR node = netlist->get_node(atom);
        VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
        const VSYM atom_type = node->get_basic_type();
        const VSYM atom_element = netlist->get_element_type(atom, false);
        const int relative_idx = get_same_type_index(atom, config);
        VX_ASSERT_TEXT(relative_idx >= 0, "relative_idx >= 0");
        if (atom_type != type || atom_element != element || relative_idx != index) continue;
        // The physical implementation is read only when one is asked for.
        if (!phys_impl.is_null() && netlist->get_phys_impl(atom) != phys_impl) continue;
        if (found.get()) VX_INTERNAL_ERROR("Found more than one result for get_atom");
        found = std::move(node);
    }
    return found;
}

U2B2_NETLIST::NODE_PTR U2B2_QM_IOREGDQS_TRANSLATOR_MODULE::get_atom(const U2B2_CONFIG* config, int basic_type,
                                                                   int element, int phys_impl, int index) const {
    const BASIC_ATOM_TYPE_SYMBOL type(cdb_get_atom_basic_type_string(static_cast<CDB_ATOM_BASIC_TYPE>(basic_type)));
    const LOCATION_ELEMENT_SYMBOL place(dstr_get_debug_string(static_cast<DEV_ELEMENT_ENUM>(element)));
    const PHYS_IMPL_SYMBOL impl =
        phys_impl == PHYS_IMPL_DEFAULT
            ? PHYS_IMPL_SYMBOL(VSYM::NULL_VALUE)
            : PHYS_IMPL_SYMBOL(dstr_get_debug_string(static_cast<DEV_PHYS_IMPL_ENUM>(phys_impl)));
    return get_atom(config, type, place, impl, index);
}

const U2B2_CONFIG* U2B2_QM_IOREGDQS_TRANSLATOR_MODULE::find_parent_config_of_type(const U2B2_CONFIG* config,
                                                                                 const BCM_SYMBOL& type,
                                                                                 const DBCM_DEVICE* device) const {
    for (const U2B2_CONFIG* parent = config->get_parent(); parent; parent = parent->get_parent()) {
        const VSYM_HPATH* path = parent->get_hpath();
        VX_ASSERT_TEXT(path != nullptr, "bcm_hpath != NULL");
        const DBCM_INTENT_INSTANCE* instance = device->get_intent_instance(static_cast<const BCM_HPATH*>(path));
        if (instance && instance->get_type() == type) return parent;
    }
    VX_INTERNAL_ERROR("Config did not have parent of this type");
}

void U2B2_QM_IOREGDQS_TRANSLATOR_MODULE::set_attribute(DBCM_INSTANCE& instance, const BCM_SYMBOL& attribute,
                                                       const BCM_SYMBOL& value) const {
    u2b2_set_symbol_once(instance, attribute, value, "IOREGDQS", false);
}
