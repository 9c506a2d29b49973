// The port getters of the Caldrix CMU fPLL and its reference-clock select, of
// the Tornal V and Simbra V fractional PLLs and their reference-clock select,
// and of the Simbra V CDR PLL. Every record carries port index -1.
#include <initializer_list>

#include "rbc_caldrix_hssi_util.h"
#include "rbc_getter_types.h"
#include "vx_export.h"

namespace {

struct PORT {
    int32_t connect_kind, atom_type, port_type;
};

// The records built in place, then appended in one insert.
template <typename RECORD>
void append(RBC_LEGAL_VALUES<RECORD>* legal_values, std::initializer_list<PORT> ports) {
    RECORD records[6];
    if (ports.size() > 6) {
        for (const PORT& p : ports) legal_values->push_back(RECORD{p.connect_kind, p.atom_type, p.port_type, -1});
        return;
    }
    RECORD* end = records;
    for (const PORT& p : ports) *end++ = RECORD{p.connect_kind, p.atom_type, p.port_type, -1};
    legal_values->insert(legal_values->end(), records, end);
}

using SOURCES = RBC_LEGAL_VALUES<ATOM_PORT_SRC>;
using DESTINATIONS = RBC_LEGAL_VALUES<ATOM_PORT_DEST>;

// Reference-clock select: value 1 picks value 2 (0) or value 3 (1).
struct SELECT_PARAM_VALUES {
    int32_t d0, d1, d2;
    bool is_d0_valid, is_d1_valid, is_d2_valid;
};
bool select_admits(const SELECT_PARAM_VALUES* p, std::initializer_list<int32_t> codes) {
    if (!rbc_byte_is_set(p->is_d0_valid) || (p->d0 != 0 && p->d0 != 1)) return false;
    const int32_t selected = p->d0 == 0 ? p->d1 : p->d2;
    for (int32_t c : codes)
        if (c == selected) return true;
    return false;
}
bool select_port(const SELECT_PARAM_VALUES* p, std::initializer_list<int32_t> codes, bool clkin,
                 SOURCES* legal_values) {
    const bool admitted = select_admits(p, codes);
    if (admitted) append(legal_values, {{2, 720, 9983}});
    if (clkin) append(legal_values, {{3, 720, 9983}});
    return admitted;
}

struct BOOL_PARAM_VALUES {
    bool d0;
    bool is_d0_valid;
};
bool holds(const BOOL_PARAM_VALUES* p, bool value) {
    return rbc_byte_is_set(p->is_d0_valid) && rbc_byte_is_set(p->d0) == value;
}
struct INT_PARAM_VALUES {
    int32_t d0;
    bool is_d0_valid;
};

}  // namespace

#define RBC_PORT_GETTER(name, params, container)                                                             \
    extern "C" VX_EXPORT bool name(RBCGEN_FLOW_TYPE_ENUM flow, const params* param_values, const void*,      \
                                   const void* connect_states, const RBC_RULE_FLAGS*, void*,                \
                                   container* legal_values)
// A further name of a body.
#define RBC_PORT_ALIAS(name, body, params, container)                                                        \
    RBC_PORT_GETTER(name, params, container) {                                                              \
        return body(flow, param_values, nullptr, connect_states, nullptr, nullptr, legal_values);            \
    }
#define RBC_UNUSED (void)flow, (void)param_values, (void)connect_states

// Unconditional.
#define RBC_FIXED_PORT(name, container, kind, atom, port, answer)                                            \
    RBC_PORT_GETTER(name, void, container) {                                                                \
        RBC_UNUSED;                                                                                         \
        append(legal_values, {{kind, atom, port}});                                                         \
        return answer;                                                                                      \
    }
RBC_FIXED_PORT(rbc_get_caldrix_cmu_fpll_iport_fbclk_in_caldrix_pll_config_legal_values, SOURCES, 2, 602, 8189, false)
RBC_FIXED_PORT(rbc_get_caldrix_cmu_fpll_oport_fbclk_out_caldrix_pll_config_legal_values, DESTINATIONS, 2, 602, 7334,
               false)
RBC_FIXED_PORT(rbc_get_caldrix_cmu_fpll_refclk_select_iport_core_refclk_caldrix_pll_config_legal_values, SOURCES, 2,
               720, 9983, false)
RBC_PORT_ALIAS(rbc_get_caldrix_cmu_fpll_refclk_select_iport_iqtxrxclk_caldrix_pll_config_legal_values,
               rbc_get_caldrix_cmu_fpll_refclk_select_iport_core_refclk_caldrix_pll_config_legal_values, void, SOURCES)
RBC_PORT_ALIAS(rbc_get_caldrix_cmu_fpll_refclk_select_iport_pll_cascade_in_caldrix_pll_config_legal_values,
               rbc_get_caldrix_cmu_fpll_refclk_select_iport_core_refclk_caldrix_pll_config_legal_values, void, SOURCES)
RBC_PORT_ALIAS(rbc_get_caldrix_cmu_fpll_refclk_select_iport_ref_iqclk_caldrix_pll_config_legal_values,
               rbc_get_caldrix_cmu_fpll_refclk_select_iport_core_refclk_caldrix_pll_config_legal_values, void, SOURCES)
RBC_PORT_ALIAS(rbc_get_caldrix_cmu_fpll_refclk_select_iport_refclk_caldrix_pll_config_legal_values,
               rbc_get_caldrix_cmu_fpll_refclk_select_iport_core_refclk_caldrix_pll_config_legal_values, void, SOURCES)
RBC_FIXED_PORT(rbc_get_caldrix_cmu_fpll_refclk_select_oport_outclk_caldrix_pll_config_legal_values, DESTINATIONS, 2,
               720, 9224, false)
RBC_FIXED_PORT(rbc_get_tornalv_fractional_pll_iport_coreclkfb_tornalv_pll_config_legal_values, SOURCES, 2, 591, 4513,
               true)
RBC_FIXED_PORT(rbc_get_simbrav_fractional_pll_iport_coreclkfb_simbrav_pll_config_legal_values, SOURCES, 2, 484, 4513,
               true)

// Reference-clock select of Tornal V and Simbra V: one body per port.
#define RBC_SELECT_PORT(port, clkin, ...)                                                                     \
    RBC_PORT_GETTER(rbc_get_simbrav_pll_refclk_select_iport_##port##_simbrav_pll_config_legal_values,         \
                    SELECT_PARAM_VALUES, SOURCES) {                                                          \
        (void)flow, (void)connect_states;                                                                    \
        return select_port(param_values, {__VA_ARGS__}, clkin, legal_values);                                \
    }                                                                                                         \
    RBC_PORT_ALIAS(rbc_get_tornalv_pll_refclk_select_iport_##port##_tornalv_pll_config_legal_values,          \
                   rbc_get_simbrav_pll_refclk_select_iport_##port##_simbrav_pll_config_legal_values,          \
                   SELECT_PARAM_VALUES, SOURCES)
RBC_SELECT_PORT(adjpllin, false, 5)
RBC_SELECT_PORT(cclk, false, 11)
RBC_SELECT_PORT(clkin, true, 0, 1, 2, 3)
RBC_SELECT_PORT(coreclkin, false, 4)
RBC_SELECT_PORT(iqtxrxclkin, false, 10)
RBC_SELECT_PORT(plliqclkin, false, 8)

// Simbra V CDR PLL: a bool dependency that must be valid and hold `value`.
#define RBC_CDR_PORT(port, container, value, answer, ...)                                                     \
    RBC_PORT_GETTER(rbc_get_simbrav_cdr_pll_##port##_simbrav_hssi_config_legal_values, BOOL_PARAM_VALUES,     \
                    container) {                                                                             \
        (void)flow, (void)connect_states;                                                                    \
        if (!holds(param_values, value)) return false;                                                       \
        append(legal_values, {__VA_ARGS__});                                                                 \
        return answer;                                                                                       \
    }
RBC_CDR_PORT(iport_pciel, SOURCES, false, true, {2, 720, 9983})
RBC_PORT_ALIAS(rbc_get_veltorv_cdr_pll_iport_pciel_veltorv_hssi_config_legal_values,
               rbc_get_simbrav_cdr_pll_iport_pciel_simbrav_hssi_config_legal_values, BOOL_PARAM_VALUES, SOURCES)
RBC_PORT_ALIAS(rbc_get_veltorv_cdr_pll_iport_pciem_veltorv_hssi_config_legal_values,
               rbc_get_simbrav_cdr_pll_iport_pciel_simbrav_hssi_config_legal_values, BOOL_PARAM_VALUES, SOURCES)
RBC_CDR_PORT(iport_ppmlock, SOURCES, false, true, {2, 515, 4271})
RBC_CDR_PORT(iport_rxp, SOURCES, false, true, {2, 521, 7348})
RBC_CDR_PORT(iport_sd, SOURCES, false, true, {2, 521, 7719})
RBC_CDR_PORT(oport_clk270bdes, DESTINATIONS, false, false, {2, 522, 6740})
RBC_CDR_PORT(oport_clk90bdes, DESTINATIONS, false, true, {2, 522, 6741}, {3, 720, 9224})
RBC_CDR_PORT(oport_clklow, DESTINATIONS, false, true, {2, 515, 3199})
RBC_CDR_PORT(oport_deven, DESTINATIONS, false, true, {2, 522, 3077})
RBC_CDR_PORT(oport_dodd, DESTINATIONS, false, true, {2, 522, 3078})
RBC_CDR_PORT(oport_fref, DESTINATIONS, false, true, {2, 515, 3223})
RBC_CDR_PORT(oport_txpllhclk, DESTINATIONS, true, true, {2, 515, 6617})

RBC_PORT_GETTER(rbc_get_simbrav_cdr_pll_iport_extclk_simbrav_hssi_config_legal_values, INT_PARAM_VALUES, SOURCES) {
    (void)flow, (void)connect_states;
    if (!rbc_byte_is_set(param_values->is_d0_valid) || param_values->d0 != 3) return false;
    append(legal_values, {{2, 720, 9983}});
    return true;
}

// Three destinations in flow 3, six in every other flow.
RBC_PORT_GETTER(rbc_get_simbrav_cdr_pll_oport_clkcdr_simbrav_hssi_config_legal_values, BOOL_PARAM_VALUES,
                DESTINATIONS) {
    (void)connect_states;
    if (!holds(param_values, true)) return false;
    append(legal_values, {{2, 524, 6758}, {2, 524, 6756}, {2, 524, 6757}});
    if (static_cast<int32_t>(flow) == 3) return true;
    append(legal_values, {{2, 524, 6760}, {2, 524, 6759}, {2, 524, 6761}});
    return true;
}

// Admitted when the port's last recorded connection state is 2.
RBC_PORT_GETTER(rbc_get_simbrav_cdr_pll_iport_rstn_simbrav_hssi_config_legal_values, void, SOURCES) {
    (void)flow, (void)param_values;
    const auto* entry = static_cast<const RBC_CONNECT_STATE_ENTRY*>(connect_states);
    int flag = -1;
    if (!rbc_get_connect_state_flag(rbc_byte_is_set(entry->is_valid), entry->states, &flag) || flag != 1) return false;
    append(legal_values, {{2, 527, 7760}, {3, 720, 9983}});
    return true;
}
