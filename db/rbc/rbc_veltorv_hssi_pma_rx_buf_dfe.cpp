// The DFE settings pcnt1_bsel to pcnt5_bsel of the Veltor V receive buffer,
// written by hand: they read no record, only the current device and whether
// its part is an engineering sample, and they replace what the container
// held.
#include "dev_basic_info.h"
#include "dev_device.h"
#include "familyhelper.h"
#include "rbc_getters_auto.h"
#include "rbc_veltorv_hssi_util.h"

namespace {

template <class VALUES>
bool dfe_settings(const RBC_RULE_FLAGS* flags, VALUES* legal_values) {
    using E = typename VALUES::value_type;
    if (rbc_flag_is_set(flags, 0)) return false;
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const int32_t status = rbc_get_engineering_sample_status();
    if (!device) return true;
    // A device without basic data has no family: not a Veltor V device.
    const DEV_BASIC_INFO* basic = device->get_basic_info();
    if (!basic || static_cast<int32_t>(basic->get_family_enum()) != 48 || status == 2) return false;
    VALUES().swap(*legal_values);
    if (status == 0) {
        for (int32_t v = 11; v >= 8; --v) legal_values->push_back(static_cast<E>(v));
    } else {
        for (int32_t v = 7; v >= 0; --v) legal_values->push_back(static_cast<E>(v));
    }
    return true;
}

}  // namespace

#define RBC_DFE_GETTER(k)                                                                                       \
    bool rbc_get_veltorv_hssi_pma_rx_buf_pcnt##k##_bsel_veltorv_hssi_config_legal_values_rule::body(            \
        RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES*, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,      \
        const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {                                            \
        return dfe_settings(flags, legal_values);                                                              \
    }
RBC_DFE_GETTER(1)
RBC_DFE_GETTER(2)
RBC_DFE_GETTER(3)
RBC_DFE_GETTER(4)
RBC_DFE_GETTER(5)
