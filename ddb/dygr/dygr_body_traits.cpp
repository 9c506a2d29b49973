// The body's family-trait questions and its die binding without checks,
// which the loaders and the FDI writer ask.
#include "dev_basic_info.h"
#include "dev_family_manager.h"
#include "diagpost.h"
#include "dygr_fdi_routes.h"
#include "dygr_fitter_delay_info_body.h"

namespace {

// Answers trait questions about the family of the bound die. Each question finds the internal
// family through the die's basic data and puts it to a DEV_FAMILY_MANAGER.
// set_transient_data_members has to bind a die with basic data first, because the questions assert
// both.
const DEV_FAMILY_TRAIT_ENUM k_has_risefall = static_cast<DEV_FAMILY_TRAIT_ENUM>(76);
const DEV_FAMILY_TRAIT_ENUM k_risefall_hidden = static_cast<DEV_FAMILY_TRAIT_ENUM>(77);
const DEV_FAMILY_TRAIT_ENUM k_timing_operating_conditions = static_cast<DEV_FAMILY_TRAIT_ENUM>(116);

// The internal family of the die's device (0 without basic data).
DEV_FAMILY_ENUM internal_family_of(const DYGR_DIE_INFO* die) {
    const DEV_BASIC_INFO* basic_info = dygr_fdi_basic_info(die);
    if (!basic_info || !basic_info->get_internal_family_view()) return static_cast<DEV_FAMILY_ENUM>(0);
    return basic_info->get_internal_family_view()->get_internal_family_enum();
}

DEV_FAMILY_ENUM checked_internal_family(const DYGR_DIE_INFO* die) {
    VX_ASSERT_TEXT(die != nullptr, "m_die_info != 0");
    VX_ASSERT_TEXT(dygr_fdi_basic_info(die) != nullptr, "basic_info != 0");
    return internal_family_of(die);
}

}  // namespace

void DYGR_FITTER_DELAY_INFO_BODY::set_transient_data_members(DYGR_DIE_INFO* die_info) {
    m_die_info = die_info;
    // This uses the unchecked lookup: a die without basic data is bound with family 0 and raises
    // no error here.
    m_internal_family = internal_family_of(die_info);
}

bool DYGR_FITTER_DELAY_INFO_BODY::has_multiple_operating_conditions() const {
    // The family is looked up again from the die; m_internal_family is not read.
    return DEV_FAMILY_MANAGER().test_trait_of(checked_internal_family(m_die_info), k_timing_operating_conditions);
}

bool DYGR_FITTER_DELAY_INFO_BODY::has_risefall_support() const {
    DEV_FAMILY_MANAGER families;
    DEV_FAMILY_ENUM family = checked_internal_family(m_die_info);
    // The second trait overrides the first: a family that has both answers false.
    return families.test_trait_of(family, k_has_risefall) && !families.test_trait_of(family, k_risefall_hidden);
}
