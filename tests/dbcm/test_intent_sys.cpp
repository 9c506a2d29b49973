// dbcm_intent_sys.h declares the intent classes: pointers to them can be held
// with that header alone, and they name the classes the full headers define.
#include "dbcm_intent_sys.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

struct HOLDER {
    DBCM_ATTRIBUTE* attribute = nullptr;
    DBCM_INTENT* intent = nullptr;
    DBCM_INTENT_INSTANCE* instance = nullptr;
    DBCM_DEVICE* device = nullptr;
};

}  // namespace

#include "dbcm_attribute.h"
#include "dbcm_device.h"
#include "dbcm_intent.h"

namespace {

TEST(IntentDeclarations, NameTheDefinedClasses) {
    HOLDER h;
    EXPECT_TRUE((std::is_same<decltype(h.attribute), DBCM_ATTRIBUTE*>::value));
    EXPECT_TRUE(std::is_class<DBCM_ATTRIBUTE>::value);
    EXPECT_TRUE(std::is_class<DBCM_INTENT>::value);
    EXPECT_TRUE(std::is_class<DBCM_INTENT_INSTANCE>::value);
    EXPECT_TRUE(std::is_class<DBCM_DEVICE>::value);
    EXPECT_GT(sizeof(DBCM_INTENT), 0u);
    EXPECT_GT(sizeof(DBCM_INTENT_INSTANCE), 0u);
}

}  // namespace
