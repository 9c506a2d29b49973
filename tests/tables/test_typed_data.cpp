// Typed data tables over every key enumeration of the class table: range
// checks at -1 and MAX, both unset-read forms, false as a set value, copies
// on set, the default-body chain and the pin road through a package.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dev_typed_table.h"
#include "diagpost.h"

namespace {

std::string error_of(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text();
    }
    return std::string();
}

// A record holding one kind of one class.
template <class E>
struct RECORD {
    DEV_TYPED_STORE<E> store;
    VTL_BOOL_VECTOR valid;
    RECORD() { dev_typed_init<E>(store, valid); }
};

template <class V>
V sample_value();
template <>
bool sample_value<bool>() { return false; }
template <>
int sample_value<int>() { return -7; }
template <>
DEV_STRING sample_value<DEV_STRING>() { return "text"; }
template <>
DEV_TYPED_INT_2D_VECTOR sample_value<DEV_TYPED_INT_2D_VECTOR>() { return {{1, 2}, {3}}; }
template <>
DEV_TYPED_INT_VECTOR sample_value<DEV_TYPED_INT_VECTOR>() { return {4, 5}; }
template <>
DEV_TYPED_DOUBLE_VECTOR sample_value<DEV_TYPED_DOUBLE_VECTOR>() { return {0.5}; }
template <>
DEV_TYPED_STRING_VECTOR sample_value<DEV_TYPED_STRING_VECTOR>() { return {"a", "b"}; }
template <>
DEV_STRING_STRING_HASH sample_value<DEV_STRING_STRING_HASH>() {
    DEV_STRING_STRING_HASH h;
    h.insert("k", "v");
    return h;
}

template <class V>
bool same(const V& a, const V& b) { return a == b; }
template <>
bool same<DEV_STRING_STRING_HASH>(const DEV_STRING_STRING_HASH& a, const DEV_STRING_STRING_HASH& b) {
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
        auto found = b.find(it.get_key());
        if (found == b.end() || !(found.get_value() == it.get_value())) return false;
    }
    return true;
}

// Every check of one key enumeration; the failures name the enumeration.
template <class E>
void check_enumeration(const char* name) {
    SCOPED_TRACE(name);
    using ROW = DEV_TYPED_ROW<E>;
    using V = DEV_TYPED_VALUE<E>;
    const std::string range = std::string("key >= 0 && key < ") + DEV_DATA_KEY_TRAITS<E>::max_name;
    RECORD<E> r;
    const E last = static_cast<E>(ROW::max - 1);
    const E max = static_cast<E>(ROW::max);
    const E minus_one = static_cast<E>(-1);

    // Validity never fails; reads and writes outside the range do.
    EXPECT_FALSE(dev_typed_is_valid<E>(r.valid, max));
    EXPECT_FALSE(dev_typed_is_valid<E>(r.valid, minus_one));
    EXPECT_EQ(error_of([&] { (void)dev_typed_get<E>(r.store, r.valid, max); }), range);
    EXPECT_EQ(error_of([&] { (void)dev_typed_get<E>(r.store, r.valid, minus_one); }), range);
    EXPECT_EQ(error_of([&] { dev_typed_set<E>(r.store, r.valid, max, sample_value<V>()); }), range);
    EXPECT_EQ(error_of([&] { dev_typed_set<E>(r.store, r.valid, minus_one, sample_value<V>()); }), range);

    // The unset-read error of the class's form.
    const std::string unset = ROW::form == DEV_TYPED_UNSET_ASSERT
                                  ? std::string(ROW::kind::assert_text)
                                  : std::string("Key not defined in data file: ") + astr_get_debug_string(last);
    EXPECT_FALSE(dev_typed_is_valid<E>(r.valid, last));
    EXPECT_EQ(error_of([&] { (void)dev_typed_get<E>(r.store, r.valid, last); }), unset);

    // A set value is copied; the key stays valid, a second set wins.
    V value = sample_value<V>();
    dev_typed_set<E>(r.store, r.valid, last, value);
    value = V();
    EXPECT_TRUE(dev_typed_is_valid<E>(r.valid, last));
    EXPECT_TRUE(same<V>(dev_typed_get<E>(r.store, r.valid, last), sample_value<V>()));
    dev_typed_set<E>(r.store, r.valid, last, V());
    EXPECT_TRUE(dev_typed_is_valid<E>(r.valid, last));
    EXPECT_TRUE(same<V>(dev_typed_get<E>(r.store, r.valid, last), V()));
    // The key before stays unset.
    if (ROW::max > 1) {
        EXPECT_FALSE(dev_typed_is_valid<E>(r.valid, static_cast<E>(ROW::max - 2)));
    }
}

TEST(TypedData, EveryKeyEnumerationOfTheClassTable) {
    int rows = 0;
#define DEV_TYPED_CLASS(CLASS, SOURCE)
#define DEV_TYPED_KIND(CLASS, KIND, E, FORM) \
    check_enumeration<E>(#E);                \
    ++rows;
#include "dev_typed_data_classes.def"
#undef DEV_TYPED_CLASS
#undef DEV_TYPED_KIND
    EXPECT_EQ(rows, 56);
}

TEST(TypedData, KeyCountsOfTheEightClasses) {
    EXPECT_EQ(DEV_TYPED_ROW<DEV_PAD_INFO_BOOL_DATA_ENUM>::max, 25);
    EXPECT_EQ(DEV_TYPED_ROW<DEV_PAD_BOOL_DATA_ENUM>::max, 155);
    EXPECT_EQ(DEV_TYPED_ROW<DEV_PAD_STRING_HASH_DATA_ENUM>::max, 4);
    EXPECT_EQ(DEV_TYPED_ROW<DEV_IO_STANDARD_DESC_2D_INT_DATA_ENUM>::max, 19);
    EXPECT_EQ(DEV_TYPED_ROW<DEV_IO_RULE_INT_DATA_ENUM>::max, 5);
    EXPECT_EQ(DEV_TYPED_ROW<DEV_PKG_INFO_VEC_DOUBLE_DATA_ENUM>::max, 5);
    EXPECT_EQ(DEV_TYPED_ROW<DEV_PIN_VEC_INT_DATA_ENUM>::max, 7);
    EXPECT_EQ(DEV_TYPED_ROW<DEV_PART_INFO_ENUM_DATA_ENUM>::max, 1);
    EXPECT_EQ(DEV_TYPED_ROW<DEV_POWER_SUPPLY_DESC_2D_INT_DATA_ENUM>::max, 8);
    EXPECT_EQ(std::string(DEV_TYPED_ROW<DEV_PAD_INFO_2D_INT_DATA_ENUM>::kind::assert_text),
              "this->is_valid_2d_int_enum(key)");
    EXPECT_EQ(DEV_TYPED_ROW<DEV_PAD_INFO_2D_INT_DATA_ENUM>::form, DEV_TYPED_UNSET_ASSERT);
    EXPECT_EQ(DEV_TYPED_ROW<DEV_PAD_2D_INT_DATA_ENUM>::form, DEV_TYPED_UNSET_KEY);
}

// A table whose bit vectors are shorter than its enumeration (as a damaged
// archive may give them) reads its keys as unset, never past the bits.
TEST(TypedData, ShortTablesReadAsUnset) {
    RECORD<DEV_PAD_BOOL_DATA_ENUM> bools;
    dev_typed_set<DEV_PAD_BOOL_DATA_ENUM>(bools.store, bools.valid, static_cast<DEV_PAD_BOOL_DATA_ENUM>(1), true);
    bools.valid.resize(1);
    bools.store.resize(1);
    const DEV_PAD_BOOL_DATA_ENUM last = static_cast<DEV_PAD_BOOL_DATA_ENUM>(DEV_TYPED_ROW<DEV_PAD_BOOL_DATA_ENUM>::max - 1);
    EXPECT_FALSE(dev_typed_is_valid<DEV_PAD_BOOL_DATA_ENUM>(bools.valid, last));
    EXPECT_NE(std::string(), error_of([&] { dev_typed_get<DEV_PAD_BOOL_DATA_ENUM>(bools.store, bools.valid, last); }));

    RECORD<DEV_LOCATION_DESC_INT_DATA_ENUM> ints;
    ints.valid.resize(0);
    EXPECT_EQ("this->is_valid_int_enum(key)", error_of([&] {
                  dev_typed_get<DEV_LOCATION_DESC_INT_DATA_ENUM>(ints.store, ints.valid,
                                                                 static_cast<DEV_LOCATION_DESC_INT_DATA_ENUM>(0));
              }));
}

// A pad-like record with a default body.
struct PAD {
    DEV_TYPED_STORE<DEV_PAD_INT_DATA_ENUM> ints;
    VTL_BOOL_VECTOR ints_valid;
    DEV_TYPED_STORE<DEV_PAD_STRING_HASH_DATA_ENUM> hashes;
    VTL_BOOL_VECTOR hashes_valid;
    const PAD* default_body = nullptr;
    PAD() {
        dev_typed_init<DEV_PAD_INT_DATA_ENUM>(ints, ints_valid);
        dev_typed_init<DEV_PAD_STRING_HASH_DATA_ENUM>(hashes, hashes_valid);
    }
    const PAD* get_default_body() const { return default_body; }
};

TEST(TypedData, DefaultBodyChain) {
    PAD root, middle, pad;
    middle.default_body = &root;
    pad.default_body = &middle;
    const auto key = static_cast<DEV_PAD_INT_DATA_ENUM>(3);
    EXPECT_FALSE(dev_typed_is_valid_chained(&pad, key, &PAD::ints_valid));
    EXPECT_EQ(error_of([&] { (void)dev_typed_get_chained(&pad, key, &PAD::ints, &PAD::ints_valid); }),
              std::string("Key not defined in data file: ") + astr_get_debug_string(key));
    // Set two bodies down the chain, the pad reads it; its own value wins.
    dev_typed_set<DEV_PAD_INT_DATA_ENUM>(root.ints, root.ints_valid, key, 11);
    EXPECT_TRUE(dev_typed_is_valid_chained(&pad, key, &PAD::ints_valid));
    EXPECT_EQ(dev_typed_get_chained(&pad, key, &PAD::ints, &PAD::ints_valid), 11);
    dev_typed_set<DEV_PAD_INT_DATA_ENUM>(pad.ints, pad.ints_valid, key, 12);
    EXPECT_EQ(dev_typed_get_chained(&pad, key, &PAD::ints, &PAD::ints_valid), 12);
    EXPECT_EQ(dev_typed_get_chained(&middle, key, &PAD::ints, &PAD::ints_valid), 11);
    // Kinds read from the pad alone do not follow the chain.
    const auto hkey = static_cast<DEV_PAD_STRING_HASH_DATA_ENUM>(0);
    dev_typed_set<DEV_PAD_STRING_HASH_DATA_ENUM>(root.hashes, root.hashes_valid, hkey, DEV_STRING_STRING_HASH());
    EXPECT_FALSE(dev_typed_is_valid<DEV_PAD_STRING_HASH_DATA_ENUM>(pad.hashes_valid, hkey));
    EXPECT_FALSE(error_of([&] { (void)dev_typed_get<DEV_PAD_STRING_HASH_DATA_ENUM>(pad.hashes, pad.hashes_valid, hkey); })
                     .empty());
}

struct PIN {
    DEV_TYPED_STORE<DEV_PIN_BOOL_DATA_ENUM> bools;
    VTL_BOOL_VECTOR bools_valid;
    PIN() { dev_typed_init<DEV_PIN_BOOL_DATA_ENUM>(bools, bools_valid); }
};

TEST(TypedData, PinRoadThroughThePackage) {
    PIN a;
    std::vector<PIN*> pins = {&a, nullptr};
    VTL_BOOL_VECTOR package_valid(DEV_PIN_BOOL_DATA_MAX);
    const auto key = static_cast<DEV_PIN_BOOL_DATA_ENUM>(2);
    const std::string unset = std::string("Key not defined in data file: ") + astr_get_debug_string(key);
    // No pin has the key: refused through the package, false through the pin.
    EXPECT_EQ(error_of([&] { (void)dev_typed_get_pin(pins, package_valid, 0, key, &PIN::bools); }), unset);
    EXPECT_FALSE(dev_typed_peek<DEV_PIN_BOOL_DATA_ENUM>(a.bools, key));
    dev_typed_set_pin(pins, package_valid, 0, key, &PIN::bools, &PIN::bools_valid, true);
    EXPECT_TRUE(dev_typed_get_pin(pins, package_valid, 0, key, &PIN::bools));
    EXPECT_EQ(error_of([&] { (void)dev_typed_get_pin(pins, package_valid, 1, key, &PIN::bools); }),
              "this->m_pin_list[id] != 0");
    EXPECT_EQ(error_of([&] { (void)dev_typed_get_pin(pins, package_valid, 2, key, &PIN::bools); }),
              "id < this->m_pin_list.size()");
}

}  // namespace
