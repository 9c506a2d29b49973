// dev_string_to_string_hash over the in-house string hash.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "dev_utility.h"
#include "vtl_hash_sys.h"

TEST(DevConversions, StringHash) {
    struct CASE {
        const char* text;
        bool ok;
        std::map<std::string, std::string> pairs;
        unsigned size;
    };
    const CASE cases[] = {
        {"{\"alpha\"->\"beta\", gamma->delta}", true, {{"alpha", "beta"}, {"gamma", "delta"}}, 2},
        {"{}", true, {}, 0},
        {"", true, {}, 0},
        {"{a->1, a->2}", true, {{"a", "2"}}, 1},      // a later pair replaces the value
        {"{a-b->1}", false, {}, 0},                     // a minus sign in the key
        {"{a->b->c}", false, {}, 0},                    // two arrows in one pair
        {"{k->v, x}", false, {{"k", "v"}}, 1},          // pairs before the bad one stay
        {"{\"a b\"->c}", false, {}, 0},                 // no blank even inside quotes
        {"{\"->x}", true, {{"", "x"}}, 1},
    };
    for (const auto& c : cases) {
        DEV_STRING_STRING_HASH h;
        h["stale"] = "old";
        EXPECT_EQ(dev_string_to_string_hash(DEV_STRING(c.text), h), c.ok) << c.text;
        EXPECT_EQ(h.size(), c.size) << c.text;
        for (const auto& p : c.pairs) {
            ASSERT_TRUE(h.find(p.first) != h.end()) << c.text << " " << p.first;
            EXPECT_EQ(h[p.first], p.second) << c.text;
        }
    }
}
