// The Caldrix clock-network translator and registrar.
#include "u2b2_xj_dcm_translator_module.h"

#include <string>

#include "dbcm_attribute.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "dbcm_intent.h"
#include "diagpost.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_director_debug.h"
#include "u2b2_xj_dcm_config_creator_module.h"

namespace {

// The order matters, because the type tests below select by index: 0 is the module name, 1 to 9
// are the tiles with the bottom ones at 5 to 9, and 10 to 14 are the inner blocks. A name inserted
// in the middle shifts these ranges.
const char* const DCM_SYMBOL_TEXTS[15] = {
    "dcm",           "cc_dcm_io_t",   "cc_dcm_io_t_lpmux", "cc_dcm_io_m_1",     "cc_dcm_io_m_2",
    "cc_dcm_io_b_0", "cc_dcm_io_b_1", "cc_dcm_io_b_2",     "cc_dcm_io_b_lpmux", "cc_dcm_io_b_lpmux_1",
    "dcm_gmux",      "dcm_pmux",      "dcm_rmux",          "burst_cnt",         "switch_mux"};

// The tile names again in upper case, as location elements. Atoms are matched by these, while
// records are matched by the lower-case block types.
const char* const DCM_ELEMENTS[9] = {"CC_DCM_IO_T",   "CC_DCM_IO_T_LPMUX", "CC_DCM_IO_M_1",
                                     "CC_DCM_IO_M_2", "CC_DCM_IO_B_0",     "CC_DCM_IO_B_1",
                                     "CC_DCM_IO_B_2", "CC_DCM_IO_B_LPMUX", "CC_DCM_IO_B_LPMUX_1"};

// Every chip lookup in this module starts from this path, so a record without one is an internal
// error and is not skipped.
const BCM_HPATH* path_of(const U2B2_CONFIG* config) {
    if (config->get_hpath() == nullptr) VX_INTERNAL_ERROR("bcm_hpath != NULL");
    return static_cast<const BCM_HPATH*>(config->get_hpath());
}

// The type comes from the device's instance at the record's path, not from the record's own type.
BCM_SYMBOL instance_type(const U2B2_CONFIG* config, const DBCM_CHIP* chip) {
    return chip->get_device()->get_intent_instance(path_of(config))->get_type();
}

}  // namespace

U2B2_MODULE* U2B2_XJ_DCM_REGISTRAR::create(DEV_FAMILY_ENUM family) {
    if (family != 41 && family != 10) return nullptr;
    return u2b2_make_module<U2B2_XJ_DCM_TRANSLATOR_MODULE, U2B2_XJ_DCM_CONFIG_CREATOR_MODULE>("dcm");
}

// The symbols are built once per module, so the type tests compare symbols and not texts.
U2B2_XJ_DCM_TRANSLATOR_MODULE::U2B2_XJ_DCM_TRANSLATOR_MODULE() {
    for (int i = 0; i < 15; ++i) m_symbols[i] = BCM_SYMBOL(DCM_SYMBOL_TEXTS[i]);
}

// Starts at 1 to leave out "dcm", which names the module and is no tile.
bool U2B2_XJ_DCM_TRANSLATOR_MODULE::is_dcm_type(const BCM_SYMBOL& type) const {
    for (int i = 1; i <= 9; ++i)
        if (type == m_symbols[i]) return true;
    return false;
}

bool U2B2_XJ_DCM_TRANSLATOR_MODULE::is_bottom_dcm_type(const BCM_SYMBOL& type) const {
    for (int i = 5; i <= 9; ++i)
        if (type == m_symbols[i]) return true;
    return false;
}

bool U2B2_XJ_DCM_TRANSLATOR_MODULE::is_translated_type(const BCM_SYMBOL& type) const {
    for (int i = 1; i < 15; ++i)
        if (type == m_symbols[i]) return true;
    return false;
}

// Reads the atom set without removing anything from it. An atom outside the nine tile elements is
// passed over, and the others join the record named by the symbol of their location's path.
void U2B2_XJ_DCM_TRANSLATOR_MODULE::group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist,
                                                const DBCM_DEVICE* device, U2B2_CFG_DB* db) {
    for (const unsigned atom : *atoms) {
        const VSYM element = netlist->get_element_type(atom, true);
        bool tile = false;
        for (const char* name : DCM_ELEMENTS) tile = tile || element == LOCATION_ELEMENT_SYMBOL(name);
        if (!tile) continue;
        const DBCM_INTENT_INSTANCE* instance = device->get_instance(netlist->get_location(atom, true));
        const BCM_SYMBOL key = instance->get_path()->get_symbol();
        db->get_config(key)->add_atom(atom);
        U2B2_NETLIST::NODE_PTR node = netlist->get_node(atom);
        // The node is fetched for this message alone, so a null node just prints an empty type and
        // the atom stays grouped.
        u2b2_director_debug("::group_atoms: added atom (atom_id=%d type=%s) to %s", static_cast<int>(atom),
                            node.get() ? node->get_type().cname() : "", key.cname());
    }
}

void U2B2_XJ_DCM_TRANSLATOR_MODULE::translate(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    // Only a tile starts the descent. Inner blocks such as "dcm_gmux" are reached from their tile,
    // so calling this on one of them directly does nothing.
    if (!is_dcm_type(instance_type(config, chip))) return;
    u2b2_director_debug("::translate called on %s", config->get_type().cname());
    translate_config_hier(config, chip);
}

// Works top down, and must: writing a level's defaults also resets its descendants, so a parent
// handled after its children would overwrite their property settings.
void U2B2_XJ_DCM_TRANSLATOR_MODULE::translate_config_hier(const U2B2_CONFIG* config, DBCM_CHIP* chip) const {
    translate_config_level(config, chip);
    const BCM_HPATH* path = path_of(config);
    for (auto it = path->children_begin(); it != path->children_end(); ++it)
        translate_config_hier(config->get_child(BCM_SYMBOL(it->first)), chip);
}

// A block of another type gets no settings of its own here, but the descent still goes on to its
// children.
void U2B2_XJ_DCM_TRANSLATOR_MODULE::translate_config_level(const U2B2_CONFIG* config, DBCM_CHIP* chip) const {
    if (is_translated_type(instance_type(config, chip))) translate_config(config, chip);
}

void U2B2_XJ_DCM_TRANSLATOR_MODULE::translate_config(const U2B2_CONFIG* config, DBCM_CHIP* chip) const {
    set_default_settings(config, chip);
    set_property_settings(config, chip);
}

void U2B2_XJ_DCM_TRANSLATOR_MODULE::set_default_settings(const U2B2_CONFIG* config, DBCM_CHIP* chip) const {
    DBCM_INSTANCE& instance = chip->get_instance(path_of(config));
    const DBCM_INTENT& intent = instance.get_intent();
    for (auto it = intent.attribute_begin(); !it.is_end(); ++it)
        instance.set_symbol(it.get_value()->get_name(), it.get_value()->get_default());
    // Recurses through the record's children whatever their type, so blocks that
    // is_translated_type turns down still get defaults when they lie below a translated one. Null
    // children are skipped.
    for (auto it = config->children_begin(); it != config->children_end(); ++it)
        if (it->second) set_default_settings(it->second, chip);
}

// Runs after the defaults, so a property replaces the default of the same name and settings
// without a property keep theirs.
void U2B2_XJ_DCM_TRANSLATOR_MODULE::set_property_settings(const U2B2_CONFIG* config, DBCM_CHIP* chip) const {
    DBCM_INSTANCE& instance = chip->get_instance(path_of(config));
    const VSYM dcm_namespace = VSYM::use_namespace("cc_dcm");
    const std::string dotted = path_of(config)->get_path(".", true);
    for (const auto& entry : config->properties().symbol_entries()) {
        // Other namespaces share the table and are not block settings. Only symbol entries are
        // looked at, so a Boolean or integer property is not written even in this namespace.
        if (entry.first.get_namespace() != dcm_namespace) continue;
        // The property and setting names are different symbol classes, so both name and value
        // cross over by their text.
        instance.set_symbol(BCM_SYMBOL(entry.first.cname()), BCM_SYMBOL(entry.second.cname()));
        u2b2_director_debug("+Attribute:%s.%s -> %s", dotted.c_str(), entry.first.cname(), entry.second.cname());
    }
}
