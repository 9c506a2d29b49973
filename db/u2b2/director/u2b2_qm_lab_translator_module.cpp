// The family-8 logic-block module.
#include "u2b2_qm_lab_translator_module.h"

#include <cstdio>

#include "blockenumtext.h"
#include "cellgenapi.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "diagpost.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_director_debug.h"
#include "u2b2_qm_lab_config_creator_module.h"

namespace {

constexpr int QM_FAMILY = 8;

struct QM_LAB_ELEMENTS {
    LOCATION_ELEMENT_SYMBOL ff{"FF"};
    LOCATION_ELEMENT_SYMBOL lab_comb{"MP_LAB_COMB"};
    LOCATION_ELEMENT_SYMBOL mlab_comb{"MP_MLAB_COMB"};
    // A routing term's type is the element type of its routing node: the
    // local line and the logic-element buffer a register output may reach.
    LOCATION_ELEMENT_SYMBOL local{"LOCAL"};
    LOCATION_ELEMENT_SYMBOL le_buffer{"LE_BUFFER"};
};

const QM_LAB_ELEMENTS& elements() {
    static const QM_LAB_ELEMENTS e;
    return e;
}

std::string format(const char* pattern, int a, int o) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, a, o);
    return buffer;
}

}  // namespace

U2B2_MODULE* U2B2_QM_LAB_REGISTRAR::create(DEV_FAMILY_ENUM family) {
    if (static_cast<int>(family) != QM_FAMILY) return nullptr;
    return u2b2_make_module<U2B2_QM_LAB_TRANSLATOR_MODULE, U2B2_QM_LAB_CONFIG_CREATOR_MODULE>("lab");
}

int U2B2_QM_LAB_TRANSLATOR_MODULE::output_index(int z) {
    const int p = 2 * (z / 6) + (z % 3);
    if (z < 0 || p >= NUM_OUTPUTS)
        VX_INTERNAL_ERRORF("Register at sub-location %d has no logic-element output (index %d of %d)", z, p,
                           NUM_OUTPUTS);
    return p;
}

void U2B2_QM_LAB_TRANSLATOR_MODULE::group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist,
                                                const DBCM_DEVICE* device, U2B2_CFG_DB* db) {
    const QM_LAB_ELEMENTS& e = elements();
    for (unsigned atom : *atoms) {
        const VSYM type = netlist->get_element_type(atom, false);
        if (type != e.ff && type != e.lab_comb && type != e.mlab_comb) continue;
        const DBCM_INTENT_INSTANCE* instance = device->get_instance(netlist->get_location(atom, true));
        VX_ASSERT_TEXT(instance != nullptr, "instance != NULL");
        db->get_config(instance->get_path()->get_symbol())->add_atom(atom);
    }
}

void U2B2_QM_LAB_TRANSLATOR_MODULE::translate(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const QM_LAB_ELEMENTS& e = elements();
    const auto* bridge = static_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    VX_ASSERT_TEXT(bridge != nullptr, "bridge != NULL");
    U2B2_NETLIST::NETLIST* atom_netlist = bridge->m_atom_netlist;
    VX_ASSERT_TEXT(atom_netlist != nullptr, "atom_netlist != NULL");
    U2B2_NETLIST::NETLIST* route_netlist = bridge->m_route_netlist;
    VX_ASSERT_TEXT(route_netlist != nullptr, "route_netlist != NULL");

    bool local[NUM_OUTPUTS] = {};
    bool buffer[NUM_OUTPUTS][2] = {};
    DBCM_INSTANCE* instance = nullptr;
    for (unsigned atom : *config) {
        U2B2_NETLIST::NODE_PTR node = atom_netlist->get_node(atom);
        const VSYM type = atom_netlist->get_element_type(atom, false);
        instance = &chip->get_instance(DBCM_COORDINATE(config->get_location(atom, true)));
        if (type == e.ff) {
            u2b2_director_debug("    POWER_UP_DONT_CARE=%s",
                                node->get_cga_bool(static_cast<CGA_BOOL_DATA_ENUM>(230)) ? "true" : "false");
            u2b2_director_debug("    ALE_OFFSET=%d", node->get_cga_int(static_cast<CGA_INT_DATA_ENUM>(119)));
            const int pulse = node->get_cga_enum(static_cast<CGA_ENUM_DATA_ENUM>(72)).get_value();
            u2b2_director_debug("    PULSE_WIDTH=%s", astr_get_debug_string(static_cast<TDC_PULSE_WIDTH_ENUM>(pulse)));
        } else if (type == e.lab_comb || type == e.mlab_comb) {
            const bool fractured = node->get_cga_bool(static_cast<CGA_BOOL_DATA_ENUM>(90));
            const int arith = node->get_cga_enum(static_cast<CGA_ENUM_DATA_ENUM>(103)).get_value();
            const char* mode = fractured ? "XALE0__XLUT__FRACTURED" : arith == 1 ? "XALE0__XLUT__ARITH"
                                                                              : "XALE0__XLUT__LUT6_SLM";
            instance->set_symbol(BCM_SYMBOL("xale0__xlut__lut_mode"), BCM_SYMBOL(mode));
            continue;
        } else {
            u2b2_director_debug("Unknown atom type");
            continue;
        }
        const int p = output_index(config->get_location(atom, false).get_z());
        U2B2_NETLIST::OTERM_PTR regout = node->get_oterm_by_type(OTERM_SYMBOL("REGOUT"), 0);
        if (!regout.get()) continue;
        U2B2_NETLIST::NODE_PTR re_node = bridge->get_equivalent_re_node(regout);
        if (!re_node.get()) continue;
        U2B2_NETLIST::OTERM_ITERATOR_PTR out = re_node->oterm_begin();
        U2B2_NETLIST::OTERM_ITERATOR_PTR out_end = re_node->oterm_end();
        if (!out->not_equal(*out_end)) continue;
        U2B2_NETLIST::OTERM_PTR first = out->get();
        U2B2_NETLIST::ITERM_ITERATOR_PTR fan = first->fanout_begin();
        U2B2_NETLIST::ITERM_ITERATOR_PTR fan_end = first->fanout_end();
        for (; fan->not_equal(*fan_end); fan->next()) {
            U2B2_NETLIST::ITERM_PTR term = fan->get();
            const VSYM term_type = term->get_type();
            u2b2_director_debug("  -> Type %s", term_type.cname());
            const DBCM_COORDINATE where = route_netlist->get_location(term->get_node()->get_id(), false);
            if (term_type == e.le_buffer)
                buffer[p][selects_first_buffer(where.get_i()) ? 0 : 1] = true;
            else if (term_type == e.local)
                local[p] = true;
        }
    }
    if (!instance) return;
    for (int a = 0; a < NUM_OUTPUTS / 2; ++a) {
        for (int o = 0; o < 2; ++o) {
            const int p = 2 * a + o;
            instance->set_symbol(BCM_SYMBOL(format("xale%i__xleout%i__leout_loc", a, o)),
                                 BCM_SYMBOL(format(local[p] ? "XALE%d__XLEOUT%d__REGOUT_DFF1_LOC"
                                                            : "XALE%d__XLEOUT%d__NLUTOUT_DFF1_LOC", a, o)));
            instance->set_symbol(BCM_SYMBOL(format("xale%i__xleout%i__leout0", a, o)),
                                 BCM_SYMBOL(format(buffer[p][0] ? "XALE%d__XLEOUT%d__REGOUT_DFF0"
                                                                : "XALE%d__XLEOUT%d__NLUTOUT_DFF0", a, o)));
            instance->set_symbol(BCM_SYMBOL(format("xale%i__xleout%i__leout1", a, o)),
                                 BCM_SYMBOL(format(buffer[p][1] ? "XALE%d__XLEOUT%d__REGOUT_DFF1"
                                                                : "XALE%d__XLEOUT%d__NLUTOUT_DFF1", a, o)));
        }
    }
}
