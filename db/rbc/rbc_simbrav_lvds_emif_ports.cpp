// The Simbra V LVDS input FIFO getters written by hand (the others are rows
// of h/data/rbc/rbc_simbrav_lvds_emif_getters.tsv): the write clock and the
// load enable, whose sources differ on Simbra V and Tornal V, and the bit-slip
// configuration range.
#include <initializer_list>

#include "rbc_getters_auto.h"
#include "rulecasts.h"

namespace {

struct SOURCE {
    int32_t atom_type, port_type;
};

// The family is asked before anything else. Tornal V appends its fixed
// sources whatever d0 is; Simbra V picks one by d0 (4, or 2 and 3).
template <class R, class VALUES>
bool fifo_clock(const R* p, const RBC_RULE_FLAGS* flags, std::initializer_list<SOURCE> tornalv, SOURCE simbrav_4,
                SOURCE simbrav_2_3, VALUES* legal_values) {
    const int32_t family = RBC_DEVICE_UTILITY::get_family_enum();
    if (rbc_flag_is_set(flags, 0) || rbc_flag_is_set(flags, 1)) return false;
    const bool valid = rbc_byte_is_set(p->is_d0_valid);
    if (valid && (p->d0 == 0 || p->d0 == 1)) return false;
    if (family != 17 && family != 8) return false;
    if (!valid) return true;
    if (family == 17) {
        for (const SOURCE& s : tornalv) legal_values->push_back(ATOM_PORT_SRC{2, s.atom_type, s.port_type, -1});
        return true;
    }
    if (p->d0 == 4) {
        legal_values->push_back(ATOM_PORT_SRC{2, simbrav_4.atom_type, simbrav_4.port_type, -1});
        return true;
    }
    if (p->d0 == 2 || p->d0 == 3) {
        legal_values->push_back(ATOM_PORT_SRC{2, simbrav_2_3.atom_type, simbrav_2_3.port_type, -1});
        return true;
    }
    return false;
}

}  // namespace

bool rbc_get_simbrav_lvds_ir_fifo_userdes_writeclock_simbrav_lvds_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES* p, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return fifo_clock(p, flags, {{537, 4376}, {424, 4538}, {596, 4356}, {380, 22}}, {385, 4602}, {385, 4603},
                      legal_values);
}

bool rbc_get_simbrav_lvds_ir_fifo_userdes_loaden_simbrav_lvds_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES* p, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return fifo_clock(p, flags, {{537, 4376}, {596, 4376}, {424, 4538}, {380, 22}}, {385, 4597}, {385, 4598},
                      legal_values);
}

// The bit-slip configuration: the range 1 to 11.
bool rbc_get_simbrav_lvds_ir_fifo_userdes_a_rb_bslipcfg_simbrav_lvds_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES*, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    if (rbc_flag_is_set(flags, 0) || rbc_flag_is_set(flags, 1)) return false;
    legal_values->emplace_back(1u, 11u);
    return true;
}

// The three serial loopbacks: false, and true as well when the loopback's
// pair of values agrees (d1 and d3 for d0 = 1, d2 and d4 for 0, d1 and d2
// for 2). Only the first valid byte is read.
bool rbc_get_simbrav_lvds_serdes_dpa_enable_post_cdr_serial_loopback_simbrav_lvds_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES* p, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    if (rbc_flag_is_set(flags, 0) || rbc_flag_is_set(flags, 1)) return false;
    if (!rbc_byte_is_set(p->is_d0_valid)) return true;
    legal_values->push_back(false);
    if ((p->d0 == 1 && p->d1 == p->d3) || (p->d0 == 0 && p->d2 == p->d4) || (p->d0 == 2 && p->d1 == p->d2))
        legal_values->push_back(true);
    return true;
}
