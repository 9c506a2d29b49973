// Packages in memory: pin ids, the name table, pin values through the package
// with package-wide and per-pin validity, pad-id lists and emptying.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../devcore/devcore_test_support.h"
#include "dev_pkg_info.h"

namespace {

using devtest::internal_error_of;

// Drives DEV_PKG_INFO_BODY without files: a test builds a body, mostly through with_pins, changes
// it through the setters and reads it back. Validity has two levels: the package-wide bits say
// whether a key is known to the package, each pin's own bits whether that pin holds it. Internal
// errors are turned into text by internal_error_of and compared word for word, so rewording a
// condition in the library breaks these tests. The last test puts the facade DEV_PKG_INFO over
// such a body.
const auto k_kind = DEV_PKG_INFO_INT_DATA_ENUM(0);
const auto pb0 = DEV_PIN_BOOL_DATA_ENUM(0);
// Unlike key 0, this key is not valid in a new package and needs a setter first, so the two BOOL
// keys cover both starting states.
const auto pb5 = DEV_PIN_BOOL_DATA_ENUM(5);
const auto pi3 = DEV_PIN_INT_DATA_ENUM(3);
const auto ps0 = DEV_PIN_STRING_DATA_ENUM(0);
const auto pv2 = DEV_PIN_VEC_INT_DATA_ENUM(2);
const auto ph1 = DEV_PIN_STRING_HASH_DATA_ENUM(1);

// The text a getter fails with when its key is not set; the debug name must come from the very key
// that was read.
std::string unset_text(const char* debug_name) { return std::string("Key not defined in data file: ") + debug_name; }

// A package of n pins.
std::unique_ptr<DEV_PKG_INFO_BODY> with_pins(unsigned n) {
    std::unique_ptr<DEV_PKG_INFO_BODY> body(new DEV_PKG_INFO_BODY);
    // The pointers are not kept or freed here. Callers reach the pins through the body, by ids 0
    // to n - 1.
    for (unsigned i = 0; i < n; ++i) body->add_pin(new DEV_PIN);
    return body;
}

TEST(PkgModel, PinIdsFollowTheList) {
    auto body = with_pins(0);
    EXPECT_EQ(0u, body->get_number_of_pins());
    // get_pin answers an id past the end with null, while the value getters raise an internal
    // error for it.
    EXPECT_EQ(nullptr, body->get_pin(0));
    DEV_PIN* a = new DEV_PIN;
    EXPECT_EQ(DEV_ILLEGAL_PIN_ID, a->get_id());
    // add_pin overwrites an id set beforehand: the id is the position in the list, so 40 becomes 0
    // and the next pin gets 1.
    a->set_id(40);
    body->add_pin(a);
    body->add_pin(new DEV_PIN);
    EXPECT_EQ(0u, body->get_pin(0)->get_id());
    EXPECT_EQ(1u, body->get_pin(1)->get_id());
    EXPECT_EQ(2u, body->get_number_of_pins());
    // A null pin is refused here, so the test that needs a hole in the list has to push it into
    // m_pin_list directly.
    EXPECT_EQ("pin != NULL", internal_error_of([&] { body->add_pin(nullptr); }));
}

// Registering and looking up both upper-case the name, so "b2" finds what was stored as "B2".
TEST(PkgModel, NameTableIgnoresCaseThroughUpperCasing) {
    auto body = with_pins(3);
    EXPECT_EQ(DEV_ILLEGAL_PIN_ID, body->get_pin_id_by_string("A1"));  // empty table
    EXPECT_EQ(1021, body->get_ids_by_string().get_bucket_count());
    EXPECT_TRUE(body->get_ids_by_string().get_auto_grow());
    body->add_to_ids_by_string_hash("a1", 0);
    body->add_to_ids_by_string_hash("B2", 2);
    body->add_to_ids_by_string_hash("A1", 0);  // the same id again: accepted
    EXPECT_EQ(0u, body->get_pin_id_by_string("A1"));
    EXPECT_EQ(0u, body->get_pin_id_by_string("a1"));
    EXPECT_EQ(2u, body->get_pin_id_by_string("b2"));
    EXPECT_EQ(DEV_ILLEGAL_PIN_ID, body->get_pin_id_by_string("C3"));
    // An empty name is a plain miss, not an error.
    EXPECT_EQ(DEV_ILLEGAL_PIN_ID, body->get_pin_id_by_string(""));
    // A lookup cannot show which spelling is stored, since it converts its own argument. The key
    // read from the table can: "a1" was registered first, yet "A1" is held.
    EXPECT_EQ("A1", body->get_ids_by_string().get_first()->get_key());
}

TEST(PkgModel, NameRegisteredForTwoPinsIsAnError) {
    struct Case {
        const char* first;
        unsigned first_id;
        const char* second;
        unsigned second_id;
    };
    // Each pair is one name in two spellings with differing ids. The ids go 0 to 1, 2 to 0 and 1
    // to 2, so id zero is tried on both sides.
    const Case cases[] = {{"a1", 0, "A1", 1}, {"C7", 2, "c7", 0}, {"x", 1, "X", 2}};
    for (const Case& c : cases) {
        auto body = with_pins(3);
        body->add_to_ids_by_string_hash(c.first, c.first_id);
        std::string upper = c.second;
        // The message quotes the converted key, "C7" for "c7". The cast is needed because toupper
        // is undefined for negative char values.
        for (char& ch : upper) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ("A different PIN_ID with key " + upper + " already exists in the hash table!",
                  internal_error_of([&] { body->add_to_ids_by_string_hash(c.second, c.second_id); }))
            << c.first;
        // The refused registration must leave the first one in place: "c7" still gives pin 2.
        EXPECT_EQ(c.first_id, body->get_pin_id_by_string(c.second));
    }
}

TEST(PkgModel, PinValuesThroughThePackage) {
    auto body = with_pins(2);
    // BOOL key 0 is valid from the start, package-wide and per pin.
    EXPECT_FALSE(body->get_pin_bool_data(1, pb0));
    EXPECT_TRUE(body->is_valid_pin_bool_enum(pb0));
    // With a pin id the question goes to that pin's own bits; without one, as above, to the
    // package-wide bits.
    EXPECT_TRUE(body->is_valid_pin_bool_enum(1, pb0));
    EXPECT_FALSE(body->test_bool_data_of(1, pb0));
    // Keys that no pin holds.
    EXPECT_EQ(unset_text(astr_get_debug_string(pi3)), internal_error_of([&] { body->get_pin_int_data(0, pi3); }));
    // Pin 0 sets keys; pin 1 reads them as zero, false or empty.
    body->set_pin_int_data(0, pi3, 17);
    body->set_pin_bool_data(0, pb5, true);
    body->set_pin_string_data(0, ps0, "A1");
    body->set_pin_vec_int_data(0, pv2, DEV_TYPED_INT_VECTOR{4, 5});
    DEV_STRING_STRING_HASH h;
    // An empty table still counts as set: the bit decides, not the content, so the last read of
    // this test returns it without an error.
    body->set_pin_string_hash_data(0, ph1, h);
    EXPECT_EQ(17, body->get_pin_int_data(0, pi3));
    // The same key raised an error before pin 0 set it. Now the package knows it, so a pin without
    // a value reads as 0.
    EXPECT_EQ(0, body->get_pin_int_data(1, pi3));
    EXPECT_TRUE(body->get_pin_bool_data(0, pb5));
    EXPECT_FALSE(body->get_pin_bool_data(1, pb5));
    EXPECT_EQ("", std::string(body->get_pin_string_data(1, ps0)));
    EXPECT_TRUE(body->get_pin_vec_int_data(1, pv2).empty());
    EXPECT_EQ(2u, body->get_pin_vec_int_data(0, pv2).size());
    EXPECT_TRUE(body->test_bool_data_of(0, pb5));
    EXPECT_FALSE(body->test_bool_data_of(1, pb5));
    // Key 46 was never set, yet the answer is false and not the error that get_pin_int_data gave
    // for an unset key.
    EXPECT_FALSE(body->test_bool_data_of(0, DEV_PIN_BOOL_DATA_ENUM(46)));
    EXPECT_TRUE(body->is_valid_pin_int_enum(pi3));
    EXPECT_TRUE(body->is_valid_pin_int_enum(0, pi3));
    // Pin 1 reads 0 for this key, so only this question tells a missing value from a stored 0.
    EXPECT_FALSE(body->is_valid_pin_int_enum(1, pi3));
    EXPECT_FALSE(body->is_valid_pin_int_enum(0, DEV_PIN_INT_DATA_ENUM(24)));
    // STRING_HASH reads by the pin's own bit.
    EXPECT_TRUE(body->is_valid_pin_string_hash_enum(0, ph1));
    EXPECT_FALSE(body->is_valid_pin_string_hash_enum(1, ph1));
    // There is no empty default for this kind: the table set on pin 0 does not make the key
    // readable on pin 1, so a caller must ask is_valid_pin_string_hash_enum first.
    EXPECT_EQ(unset_text(astr_get_debug_string(ph1)), internal_error_of([&] { body->get_pin_string_hash_data(1, ph1); }));
    EXPECT_TRUE(body->get_pin_string_hash_data(0, ph1).empty());
}

TEST(PkgModel, EveryPinOperationChecksTheIdFirst) {
    auto body = with_pins(2);
    // With these keys set, the id is the only thing wrong in the INT, STRING and VEC_INT reads
    // below.
    body->set_pin_int_data(0, pi3, 1);
    body->set_pin_string_data(0, ps0, "A1");
    body->set_pin_vec_int_data(0, pv2, DEV_TYPED_INT_VECTOR{});
    const std::string beyond = "id < this->m_pin_list.size()";
    // Id 2 is the first one past two pins and catches a check that is off by one. No pin holds
    // ph1, so its getter would report the key if it looked at that before the id.
    const std::vector<std::function<void()>> ops = {
        [&] { body->get_pin_bool_data(2, pb0); },
        [&] { body->get_pin_int_data(2, pi3); },
        [&] { body->get_pin_string_data(7, ps0); },
        [&] { body->get_pin_vec_int_data(DEV_ILLEGAL_PIN_ID, pv2); },
        [&] { body->get_pin_string_hash_data(2, ph1); },
        [&] { body->set_pin_bool_data(2, pb0, true); },
        [&] { body->set_pin_int_data(2, pi3, 1); },
        [&] { body->set_pin_string_data(2, ps0, "B"); },
        [&] { body->set_pin_vec_int_data(2, pv2, DEV_TYPED_INT_VECTOR{}); },
        [&] { body->set_pin_string_hash_data(2, ph1, DEV_STRING_STRING_HASH()); },
        [&] { body->is_valid_pin_bool_enum(2u, pb0); },
        [&] { body->is_valid_pin_string_hash_enum(2, ph1); },
        [&] { body->get_list_of_pad_ids(2); },
        [&] { body->add_pad_id_to_pin(2, 0); },
        [&] { body->test_bool_data_of(2, pb0); },
    };
    for (std::size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(beyond, internal_error_of(ops[i])) << "operation " << i;
    // A hole in the list (a null pin) is reported by the presence checks.
    body->m_pin_list.push_back(nullptr);
    // The list now has three entries, so id 2 passes the range check and the null entry is caught
    // by the next one.
    EXPECT_EQ("this->m_pin_list[id] != 0", internal_error_of([&] { body->get_pin_int_data(2, pi3); }));
    EXPECT_EQ("this->m_pin_list[id] != 0", internal_error_of([&] { body->get_list_of_pad_ids(2); }));
    EXPECT_EQ("this->m_pin_list[pin_id] != 0", internal_error_of([&] { body->add_pad_id_to_pin(2, 1); }));
    // Takes the hole out again, so the body is torn down with only the pins that add_pin gave it.
    body->m_pin_list.pop_back();
}

TEST(PkgModel, PadIdListsKeepOrderAndDuplicates) {
    auto body = with_pins(1);
    struct Step {
        bool add;
        unsigned pad;
        std::vector<unsigned> expected;
    };
    // The steps build on each other. From 5, 5, 2, 9, removing the absent 7 changes nothing, and
    // removing 5 takes out both copies and leaves 2, 9 in their order. The last removal leaves an
    // empty list.
    const Step steps[] = {{true, 5, {5}},       {true, 5, {5, 5}},    {true, 2, {5, 5, 2}}, {true, 9, {5, 5, 2, 9}},
                          {false, 7, {5, 5, 2, 9}}, {false, 5, {2, 9}}, {false, 2, {9}},    {false, 9, {}}};
    for (const Step& s : steps) {
        if (s.add)
            body->add_pad_id_to_pin(0, s.pad);
        else
            body->get_pin(0)->remove_pad_id_from_pin(s.pad);
        EXPECT_EQ(s.expected, std::vector<unsigned>(body->get_list_of_pad_ids(0).begin(),
                                                    body->get_list_of_pad_ids(0).end()));
    }
}

TEST(PkgModel, DestroyDataRestoresTheConstructionState) {
    auto body = with_pins(3);
    body->set_int_data(k_kind, 4);
    body->set_string_data(DEV_PKG_INFO_STRING_DATA_ENUM(2), "x");
    body->set_vec_double_data(DEV_PKG_INFO_VEC_DOUBLE_DATA_ENUM(1), DEV_TYPED_DOUBLE_VECTOR{0.5});
    body->set_pin_int_data(1, pi3, 3);
    body->set_pin_bool_data(1, pb5, true);
    body->set_pin_string_hash_data(1, ph1, DEV_STRING_STRING_HASH());
    body->add_to_ids_by_string_hash("a1", 1);
    body->destroy_data();
    // A new body serves as the reference, so the expected bits need not be spelled out here.
    DEV_PKG_INFO_BODY fresh;
    EXPECT_EQ(0u, body->get_number_of_pins());
    EXPECT_EQ(DEV_ILLEGAL_PIN_ID, body->get_pin_id_by_string("A1"));
    EXPECT_EQ(1021, body->get_ids_by_string().get_bucket_count());
    EXPECT_FALSE(body->is_valid_int_enum(k_kind));
    EXPECT_FALSE(body->is_valid_pin_int_enum(pi3));
    EXPECT_FALSE(body->is_valid_pin_bool_enum(pb5));
    // Only the bit vectors listed here are compared; one added to the body needs its own row.
    const std::vector<std::pair<const VTL_BOOL_VECTOR*, const VTL_BOOL_VECTOR*>> bits = {
        {&body->m_pin_bool_enum_is_valid, &fresh.m_pin_bool_enum_is_valid},
        {&body->m_pin_int_enum_is_valid, &fresh.m_pin_int_enum_is_valid},
        {&body->m_pin_string_enum_is_valid, &fresh.m_pin_string_enum_is_valid},
        {&body->m_pin_vec_int_enum_is_valid, &fresh.m_pin_vec_int_enum_is_valid},
        {&body->m_pin_string_hash_enum_is_valid, &fresh.m_pin_string_hash_enum_is_valid},
        {&body->m_int_enum_is_valid, &fresh.m_int_enum_is_valid},
        {&body->m_string_enum_is_valid, &fresh.m_string_enum_is_valid},
        {&body->m_vec_double_enum_is_valid, &fresh.m_vec_double_enum_is_valid},
    };
    for (std::size_t i = 0; i < bits.size(); ++i) {
        // The loop below indexes both vectors by the size of the first, so unequal sizes must end
        // the test here.
        ASSERT_EQ(bits[i].second->size(), bits[i].first->size()) << i;
        for (uint32_t k = 0; k < bits[i].first->size(); ++k)
            EXPECT_EQ(bits[i].second->test(k), bits[i].first->test(k)) << i << ":" << k;
    }
    // The comparison would also pass if both bodies were wrong in the same way, so these two lines
    // fix absolute values.
    EXPECT_EQ(7u, body->m_pin_string_hash_enum_is_valid.size());
    EXPECT_TRUE(body->m_pin_bool_enum_is_valid.test(0));
}

TEST(PkgModel, FacadeForwardsAndOwnsTheBody) {
    auto* body = new DEV_PKG_INFO_BODY;
    body->add_pin(new DEV_PIN);
    body->set_int_data(k_kind, 3);
    body->set_pin_int_data(0, pi3, 9);
    body->add_pad_id_to_pin(0, 4);
    body->add_to_ids_by_string_hash("e5", 0);
    // The facade owns the body from here on, which is why the test has no delete. The plain
    // pointer stays usable as long as pkg lives.
    DEV_PKG_INFO pkg(body);
    EXPECT_EQ(body, pkg.get_body());
    EXPECT_EQ(1u, pkg.get_number_of_pins());
    // The package enum is the INT value under key 0, so the 3 stored through k_kind comes back
    // here.
    EXPECT_EQ(static_cast<DEV_PKG_ENUM>(3), pkg.get_package_enum());
    EXPECT_EQ(0u, pkg.get_pin_id_by_string("E5"));
    EXPECT_EQ(9, pkg.get_pin_int_data(0, pi3));
    EXPECT_EQ(1u, pkg.get_list_of_pad_ids(0).size());
    EXPECT_EQ(&body->get_list_of_pad_ids(0), &pkg.get_list_of_pad_ids(0));  // a reference, not a copy
    EXPECT_EQ("body != NULL", internal_error_of([] { DEV_PKG_INFO facade(nullptr); }));
    // For the same reason a body without that key fails with the unset text of k_kind.
    DEV_PKG_INFO_BODY empty;
    EXPECT_EQ(unset_text(astr_get_debug_string(k_kind)), internal_error_of([&] { empty.get_package_enum(); }));
}

}  // namespace
