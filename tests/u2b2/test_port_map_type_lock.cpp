// The port-map type translator is made under its mutex: the first call makes
// it, the second finds it and sets the ready flag, later calls take no lock.
// Alone in its executable, so that no earlier call has made the translator.
#include <gtest/gtest.h>

#include "lockkit.h"
#include "u2b2_port_map_db.h"

namespace {

TEST(PortMapTypeTranslator, OnlyTheFirstTwoCallsLock) {
    EXPECT_EQ(u2b2_cdb_get_user_string(TIMING), nullptr);  // makes no translator, takes no lock
    const long before = thr_mutex_lock_count();
    const VTL_ENUM_TRANSLATOR* first = vtl_get_translator(TIMING);
    EXPECT_EQ(thr_mutex_lock_count(), before + 1);
    const VTL_ENUM_TRANSLATOR* second = vtl_get_translator(TOP_LEVEL);
    EXPECT_EQ(thr_mutex_lock_count(), before + 2);
    const VTL_ENUM_TRANSLATOR* third = vtl_get_translator(TIMING);
    EXPECT_EQ(thr_mutex_lock_count(), before + 2);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second, third);
    EXPECT_STREQ(u2b2_cdb_get_debug_string(TOP_LEVEL), "TOP_LEVEL");
    EXPECT_EQ(thr_mutex_lock_count(), before + 2);
}

}  // namespace
