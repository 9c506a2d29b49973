// The Caldrix memory-mode logic-block module: registrar, grouping, and the
// memory-mode and logic-mode translations.
#include "u2b2_xj_lutram_translator_module.h"

#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "diagpost.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_director_debug.h"
#include "u2b2_xj_lutram_config_creator_module.h"

namespace {

// Whether the notice on records made by the grouping was written (once per process).
bool s_group_atoms_notice_written = false;

// Used as a function-local static in group_atoms, so the names are turned into symbols once, on
// the first call, and not again for each atom.
struct XJ_LUTRAM_GROUP_SYMBOLS {
    LOCATION_ELEMENT_SYMBOL mlab_comb{"MP_MLAB_COMB"};
    BCM_SYMBOL uid{"UID"};
    BCM_SYMBOL module{"mlab"};
};

// Element names, setting names and setting values for the logic-mode path of translate. The
// memory-mode path hands the record on without using them.
struct XJ_LUTRAM_LOGIC_SYMBOLS {
    BCM_SYMBOL xsecmux{"xsecmux"}, xlutram{"xlutram"}, xpwrmgmt{"xpwrmgmt"};
    BCM_SYMBOL secmux_lutram{"secmux_lutram"}, lutram_lut{"LUTRAM_LUT"};
    BCM_SYMBOL wpulse{"secmux_wpulse_wid_ctl"}, pulse_500{"PULSE_WIDTH_500"};
    BCM_SYMBOL address_dly{"secmux_address_dly_ctl"}, delay_200{"ADD_DELAY_200"};
    BCM_SYMBOL mcrg{"pwrmgmt_mcrg_voltage"}, vcchg{"MCRG_VCCHG"};
    BCM_SYMBOL maddg{"pwrmgmt_maddg_voltage"}, lut_mode{"LUT_MODE"};
};

// The flag is tested first and set last, so the text appears once however many blocks need a
// record made. The line printed is the caller's, passed in with __LINE__.
void write_group_atoms_notice(int line) {
    if (s_group_atoms_notice_written) return;
    u2b2_director_debug("****** HACK WARNING ******");
    u2b2_director_debug("\t%s(%d) contains a hack by %s and is tracked by case %d", "u2b2_xj_lutram_translator_module",
                        line, "the memory-mode block maintainers", 80064);
    u2b2_director_debug("\tDescription: %s.", "group_atoms() cannot add a config to the database");
    u2b2_director_debug("**** END HACK WARNING ****");
    s_group_atoms_notice_written = true;
}

}  // namespace

// The translator and the module that creates its records are made together under one name. A
// caller has to be ready for null with every family but the two accepted here.
U2B2_MODULE* U2B2_XJ_LUTRAM_REGISTRAR::create(DEV_FAMILY_ENUM family) {
    const int f = static_cast<int>(family);
    if (f != 41 && f != 10) {
        u2b2_director_debug("Critical Warning: No modules defined for family");
        return nullptr;
    }
    return u2b2_make_module<U2B2_XJ_LUTRAM_TRANSLATOR_MODULE, U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE>("mlab");
}

// The logic-block translator is made up front and kept for the life of this module, so translate
// can use it for one record after another.
U2B2_XJ_LUTRAM_TRANSLATOR_MODULE::U2B2_XJ_LUTRAM_TRANSLATOR_MODULE()
    : m_lab_translator(new U2B2_XJ_LAB_TRANSLATOR_MODULE()) {}

// The class deletes its copy operations, so no second module can hold this raw pointer and delete
// it again.
U2B2_XJ_LUTRAM_TRANSLATOR_MODULE::~U2B2_XJ_LUTRAM_TRANSLATOR_MODULE() {
    delete m_lab_translator;
    m_lab_translator = nullptr;
}

// Files atoms under the path symbol of the block instance at their location. Two atoms placed in
// one block give the same key: if the first has to make the record, the second finds it through
// config_exists. Atoms of another element type are passed over, and the set itself is not changed.
void U2B2_XJ_LUTRAM_TRANSLATOR_MODULE::group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist,
                                                   const DBCM_DEVICE* device, U2B2_CFG_DB* db) {
    static const XJ_LUTRAM_GROUP_SYMBOLS s;
    for (const unsigned atom : *atoms) {
        if (netlist->get_element_type(atom, false) != s.mlab_comb) continue;
        const DBCM_COORDINATE at = netlist->get_location(atom, true);
        const DBCM_INTENT_INSTANCE* instance = device->get_instance(at);
        // Without an instance there is no path and so no key to file the atom under; the
        // coordinates in the message tell which placement failed.
        if (!instance)
            VX_INTERNAL_ERRORF("Could not find intent instance at (%d,%d,%d)", at.get_x(), at.get_y(), at.get_z());
        const BCM_SYMBOL key = instance->get_path()->get_symbol();
        U2B2_CONFIG* config = nullptr;
        if (db->config_exists(key)) {
            config = db->get_config(key);
        } else {
            // The block has no record of the creator: one is made here and
            // filed in the layer's database, so the atom is populated,
            // translated and mapped like any other.
            config = new U2B2_CONFIG(s.module, instance->get_type());
            config->properties().set_symbol(s.uid, key);
            // The path is needed later: the logic-mode path of translate asserts it, and
            // translate_lutram writes no settings without it.
            config->set_hpath(instance->get_path());
            db->add_config(key, config);
            write_group_atoms_notice(__LINE__);
        }
        config->add_atom(atom);
    }
}

// The record's first atom decides how the whole block is written. A memory atom sends the record
// to translate_lutram; an empty record, or one that starts with another kind of atom, goes on
// below and is written in logic mode.
void U2B2_XJ_LUTRAM_TRANSLATOR_MODULE::translate(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    static const XJ_LUTRAM_LOGIC_SYMBOLS s;
    if (!config->is_empty()) {
        // The cast gives null for a bridge of another class as well as for no bridge, so one
        // assertion covers both.
        const auto* bridge =
            dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
        VX_ASSERT_TEXT(bridge != nullptr, "bridge != NULL");
        VX_ASSERT_TEXT(bridge->m_atom_netlist != nullptr, "atom_netlist != NULL");
        U2B2_NETLIST::NODE_PTR node = bridge->m_atom_netlist->get_node(*config->begin());
        VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
        if (node->get_basic_type() == BASIC_ATOM_TYPE_SYMBOL("LUTRAM")) {
            translate_lutram(config, chip);
            return;
        }
    }
    VX_ASSERT_TEXT(config->get_hpath() != nullptr, "hpath");
    DBCM_INSTANCE& instance = chip->get_instance(BCM_SYMBOL(config->get_hpath()->get_cname()));
    const BCM_HPATH* path = instance.get_path();
    // xlutram lies under xsecmux, while xpwrmgmt lies directly under the block, hence two lookups
    // for the one and a single lookup for the other. Each step is asserted before its result is
    // used.
    const VSYM_HPATH* secmux = path->get_element(s.xsecmux);
    VX_ASSERT_TEXT(secmux != nullptr, "xsecmux");
    const VSYM_HPATH* lutram = secmux->get_element(s.xlutram);
    VX_ASSERT_TEXT(lutram != nullptr, "xlutram");
    DBCM_INSTANCE& xlutram = chip->get_instance(static_cast<const BCM_HPATH*>(lutram));
    xlutram.set_symbol(s.secmux_lutram, s.lutram_lut);
    xlutram.set_symbol(s.wpulse, s.pulse_500);
    xlutram.set_symbol(s.address_dly, s.delay_200);
    const VSYM_HPATH* pwrmgmt = path->get_element(s.xpwrmgmt);
    VX_ASSERT_TEXT(pwrmgmt != nullptr, "xpwrmgmt");
    DBCM_INSTANCE& xpwrmgmt = chip->get_instance(static_cast<const BCM_HPATH*>(pwrmgmt));
    xpwrmgmt.set_symbol(s.mcrg, s.vcchg);
    xpwrmgmt.set_symbol(s.maddg, s.lut_mode);
    // The settings above cover just the memory sub-block and its power management; the logic block
    // proper is written from the same record by the owned translator.
    m_lab_translator->translate(config, chip);
}

// Makes a fresh attribute translator for this record, checks the record through it, then lets it
// write the block part by part.
void U2B2_XJ_LUTRAM_TRANSLATOR_MODULE::translate_lutram(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    VX_ASSERT_TEXT(config != nullptr && chip != nullptr, "config != NULL && chip != NULL");
    m_config = config;
    m_attribute_translator.reset(new U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR(config, chip));
    // Nothing reads a record's attribute translator after the record: it is
    // released on every way out.
    struct RELEASE {
        std::unique_ptr<U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR>& held;
        ~RELEASE() { held.reset(); }
    } release{m_attribute_translator};
    // The checks come before the path test, so a record without a path is checked too.
    check_lutram_record();
    const BCM_HPATH* path = static_cast<const BCM_HPATH*>(config->get_hpath());
    // Every writer walks the block's element paths: a record without a path
    // gets none of them.
    if (!path) return;
    // Refers to the object owned by the member; it stays valid until the release guard is
    // destroyed on return.
    const U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR& t = *m_attribute_translator;
    t.translate_xlut(path);
    t.translate_xleout(path);
    t.translate_xreg(path);
    t.translate_xsecmux__xlutram(path);
    t.translate_xsecmux__xlabclk__xleim(path);
    t.translate_xsecmux__xlabclk(path);
    t.translate_xsecmux__xatsc(path);
    t.translate_xsecmux__xbbias_inv(path);
    t.translate_xsecmux__xlabclk__xclkgenX(path);
    t.translate_xsecmux__xclear_pkreg(path);
    t.translate_xsecmux__xlabclk__xbuffers(path);
    t.translate_xsecmux__xlabclk__xtdf(path);
    t.translate_xpwrmgmt(path);
}

void U2B2_XJ_LUTRAM_TRANSLATOR_MODULE::check_lutram_record() {
    m_attribute_translator->check_atom_types(BASIC_ATOM_TYPE_SYMBOL("LUTRAM"));
    m_attribute_translator->check_slice_locations();
    m_attribute_translator->check_slice_array();
}
