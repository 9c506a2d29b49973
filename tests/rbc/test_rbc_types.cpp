// The record types of the convention and the library's start-up, as the
// getters' callers rely on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "diagpost.h"
#include "rbc_getter_types.h"
#include "rbc_getters_auto.h"
#include "rbc_report.h"

namespace {

namespace worked = rbc_get_hssi_common_pcs_pma_interface_force_freqdet_rule_veltorv_hssi_config_legal_values_rule;

// A getter bound by name gets its parameter record as raw bytes, so these offsets are a contract.
// The two 4-byte values come first, d1 at 4, and the validity flags follow as single bytes at 8
// and 9. A field moved or widened would make a caller write into the wrong place.
TEST(RbcTypes, RecordsFollowTheLayoutRules) {
    EXPECT_EQ(offsetof(worked::RBC_PARAM_VALUES, d1), 4u);
    EXPECT_EQ(offsetof(worked::RBC_PARAM_VALUES, is_d0_valid), 8u);
    EXPECT_EQ(offsetof(worked::RBC_PARAM_VALUES, is_d1_valid), 9u);
    EXPECT_EQ(offsetof(ATOM_PORT_SRC, port_index), 12u);
    EXPECT_EQ(sizeof(RBC_RULE_FLAGS), 7u);
    EXPECT_EQ(sizeof(BIG_TIME), 16u);
    EXPECT_EQ(alignof(BIG_TIME), 8u);
}

// Linked directly, a getter takes its own typed records.
TEST(RbcTypes, TypedCallOfTheWorkedMember) {
    // Both validity flags are false, yet the call must answer true and the list must end with four
    // entries.
    worked::RBC_PARAM_VALUES values{0, 3, false, false};
    RBC_RULE_FLAGS flags{};
    worked::LEGAL_VALUES legal{static_cast<CDB_HD_SMRT_COM_PCS_PMA_IF_FORCE_FREQDET_ENUM>(5)};
    EXPECT_TRUE(rbc_get_hssi_common_pcs_pma_interface_force_freqdet_rule_veltorv_hssi_config_legal_values(
        RBCGEN_FLOW_TYPE_ENUM{}, &values, nullptr, nullptr, &flags, nullptr, &legal));
    EXPECT_EQ(legal.size(), 4u);
}

TEST(RbcTypes, LoadingRegistersTheMemoryInitialiserOnce) {
    // A count of exactly 1 rejects a missing registration as well as a repeated one.
    const std::vector<std::string> tags = mem_registered_module_tags();
    EXPECT_EQ(std::count(tags.begin(), tags.end(), "RBC"), 1);
}

TEST(RbcTypes, InternalErrorsCarryTextTagSourceAndLine) {
    try {
        // The expected text is the condition as written in the macro, so renaming this variable
        // changes it.
        const int pld_width = 0;
        RBC_ASSERT(pld_width > 0, "db/rbc/rbc_veltorv_hssi_pcs_data_rate_check");
        FAIL() << "no internal error";
    } catch (const ERR_MSG_EXCEPTION& e) {
        EXPECT_EQ(e.text(), "pld_width > 0");
        EXPECT_EQ(e.module_tag(), "RBC");
        EXPECT_EQ(e.file(), "db/rbc/rbc_veltorv_hssi_pcs_data_rate_check");
        EXPECT_GT(e.line(), 0);
    }
    try {
        // The line number is given here, so it can be compared exactly.
        RBC_INTERNAL_ERROR_AT("Invalid PMA width", "db/rbc/rbc_simbrav_hssi_pma_deser", 1234);
    } catch (const ERR_MSG_EXCEPTION& e) {
        EXPECT_EQ(e.text(), "Invalid PMA width");
        EXPECT_EQ(e.line(), 1234);
    }
}

}  // namespace
