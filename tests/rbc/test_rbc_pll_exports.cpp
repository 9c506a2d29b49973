// The protocol-based PLL accessors as the suite's other libraries reach
// them: the shared library loaded, each export bound by name.
#include <gtest/gtest.h>

#include <cstdint>

#include "rbc_harness.h"

namespace {

// The accessors as another library declares them: rows by address, families
// by code.
using GET = rbctest::BY_NAME<const void* (*)(int)>;
using SIZE = rbctest::BY_NAME<int32_t (*)()>;
using CHECK = rbctest::BY_NAME<bool (*)(int)>;
using FAMILY_GET = rbctest::BY_NAME<const void* (*)(int32_t, int)>;
using FAMILY_SIZE = rbctest::BY_NAME<int32_t (*)(int32_t)>;
using FAMILY_CHECK = rbctest::BY_NAME<bool (*)(int32_t, int)>;

TEST(RbcPllExports, EveryAccessorIsBoundByNameAndAgreesWithTheDispatch) {
    rbctest::LIBRARY lib(RBC_LIBRARY);
    const struct {
        const char* stem;
        int32_t family;
        int32_t rows;
        int refused;  // a field the table refuses
    } tables[] = {{"qvr", 32, 46, 4}, {"veltorv", 48, 57, 6}, {"simbrav", 17, 33, 14}};
    const FAMILY_GET family_get(lib.symbol("rbc_get_protocol_based_pll_params"));
    const FAMILY_SIZE family_size(lib.symbol("rbc_get_protocol_based_pll_params_table_size"));
    const FAMILY_CHECK family_check(lib.symbol("rbc_check_protocol_based_pll_params_query_field"));
    ASSERT_TRUE(family_get && family_size && family_check);
    for (const auto& t : tables) {
        SCOPED_TRACE(t.stem);
        const std::string s = t.stem;
        const GET get(lib.symbol("rbc_" + s + "_get_protocol_based_pll_params"));
        const SIZE size(lib.symbol("rbc_" + s + "_get_protocol_based_pll_params_table_size"));
        const CHECK check(lib.symbol("rbc_" + s + "_check_protocol_based_pll_params_query_field"));
        ASSERT_TRUE(get && size && check);
        EXPECT_EQ(size(), t.rows);
        EXPECT_EQ(family_size(t.family), t.rows);
        // Rows lie 160 bytes apart in table order.
        EXPECT_EQ(static_cast<const char*>(get(t.rows - 1)) - static_cast<const char*>(get(0)), 160 * (t.rows - 1));
        EXPECT_EQ(family_get(t.family, 3), get(3));
        EXPECT_FALSE(check(t.refused));
        EXPECT_FALSE(family_check(t.family, t.refused));
        EXPECT_TRUE(check(0));
        EXPECT_FALSE(check(15));
    }
    EXPECT_EQ(family_get(44, 0), nullptr);
    EXPECT_EQ(family_size(44), 0);
    EXPECT_TRUE(family_check(44, 4));
    // The internal build functions stay inside the library.
    EXPECT_EQ(lib.symbol("rbc_qvr_protocol_based_pll_config_table_build"), nullptr);
}

}  // namespace
