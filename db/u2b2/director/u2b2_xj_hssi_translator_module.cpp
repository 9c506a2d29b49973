// The Caldrix transceiver translator and registrar.
#include "u2b2_xj_hssi_translator_module.h"

#include <cstring>

#include "dbcm_device.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_director_debug.h"
#include "u2b2_xj_hssi_config_creator_module.h"

// Sorts transceiver atoms by element name into the record of the instance at their location, while
// translate just logs a line and writes no settings.
U2B2_MODULE* U2B2_XJ_HSSI_REGISTRAR::create(DEV_FAMILY_ENUM family) {
    if (family != 41 && family != 10) return nullptr;
    return u2b2_make_module<U2B2_XJ_HSSI_TRANSLATOR_MODULE, U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE>("hssi");
}

bool U2B2_XJ_HSSI_TRANSLATOR_MODULE::is_transceiver_element(const char* name) {
    if (name == nullptr) return false;
    // The comparison covers the prefix length alone, so "HSSI_A" matches and "XHSSI" does not; a
    // name shorter than the prefix differs at its terminator.
    for (const char* prefix : {"HSSI", "LC_PLL", "CDR_PLL", "CMU_FPLL"})
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) return true;
    return false;
}

void U2B2_XJ_HSSI_TRANSLATOR_MODULE::group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist,
                                                 const DBCM_DEVICE* device, U2B2_CFG_DB* db) {
    for (const unsigned atom : *atoms) {
        const VSYM element = netlist->get_element_type(atom, true);
        if (!is_transceiver_element(element.cname())) continue;
        const DBCM_INTENT_INSTANCE* instance = device->get_instance(netlist->get_location(atom, true));
        // The instance path is the key, so atoms placed at the same instance share one record.
        // Atoms of other elements are passed over and the incoming set stays unchanged.
        const BCM_SYMBOL key = instance->get_path()->get_symbol();
        db->get_config(key)->add_atom(atom);
        U2B2_NETLIST::NODE_PTR node = netlist->get_node(atom);
        u2b2_director_debug("::group_atoms: added atom (atom_id=%d type=%s) to %s", static_cast<int>(atom),
                            node.get() ? node->get_type().cname() : "", key.cname());
    }
}

void U2B2_XJ_HSSI_TRANSLATOR_MODULE::translate(U2B2_CONFIG* config, DBCM_CHIP*) {
    u2b2_director_debug("::translate called on %s -----> SKIPPED, done by YULD", config->get_type().cname());
}
