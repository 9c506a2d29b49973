// The width check of the Veltor V Gen3 PCI Express hard IP: whether a bit
// pattern is wider than the default text of the hard IP's width parameter.
#include <cstring>

#include "primitiveinfo.h"
#include "rbc_getter_types.h"
#include "vx_export.h"

namespace rbc_gen3_pcie_hip_width_check {

struct RBC_PARAM_VALUES {
    VTL_BOOL_VECTOR this_cga_bool_vector_width;
    bool is_this_cga_bool_vector_width_valid;
};
struct RBC_ACF_VALUES {};
struct RBC_CONNECT_STATES {};

// The hard IP's atom type, its width parameter and the implementation asked.
constexpr int k_atom_type = 683;
constexpr int k_width_param = 5290;
constexpr int k_phys_impl = 1;

}  // namespace rbc_gen3_pcie_hip_width_check

using namespace rbc_gen3_pcie_hip_width_check;

extern "C" VX_EXPORT bool rbc_get_hssi_gen3_pcie_hip_width_check_veltorv_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES* param_values, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS*, void*, void*) {
    if (!rbc_byte_is_set(param_values->is_this_cga_bool_vector_width_valid)) return true;
    const auto atom = static_cast<CDB_WYSIWYG_TYPE>(k_atom_type);
    const auto param = static_cast<WYS_PARAM_TYPE>(k_width_param);
    if (!WYS_INFO::is_param_defined(atom, param, k_phys_impl)) return true;
    const char* text = WYS_INFO::get_param_default_str(atom, param, k_phys_impl);
    // Both counts as signed 32-bit numbers, as the rule engine compares them.
    const int32_t bits = static_cast<int32_t>(param_values->this_cga_bool_vector_width.size());
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    return bits > length;
}
