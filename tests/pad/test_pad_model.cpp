// Pad information in memory: the pad list and the default-pad chain, the
// global-id and name indexes, IO standard descriptors with their currents and
// device-scope defaults, the pads' descriptors and the IO rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "pad_test_support.h"

namespace {

using padtest::error_of;

const DEV_PAD_INFO_INT_DATA_ENUM k_count = DEV_PAD_INFO_INT_DATA_ENUM(0);
const DEV_PAD_INFO_INT_DATA_ENUM k_default_std = DEV_PAD_INFO_INT_DATA_ENUM(3);
const DEV_IO_STANDARD_DESC_INT_DATA_ENUM k_std_enum = DEV_IO_STANDARD_DESC_INT_DATA_ENUM(8);
const DEV_IO_STANDARD_DESC_BOOL_DATA_ENUM k_std_default = DEV_IO_STANDARD_DESC_BOOL_DATA_ENUM(0);
const DEV_IO_STANDARD_DESC_STRING_DATA_ENUM k_std_name = DEV_IO_STANDARD_DESC_STRING_DATA_ENUM(0);

// Pad information with `n` pads linked to its default pad body.
DEV_PAD_INFO_BODY* with_pads(int n) {
    auto* info = new DEV_PAD_INFO_BODY(0);
    for (int i = 0; i < n; ++i) info->add_pad(new DEV_PAD(new DEV_PAD_BODY(info->get_default_pad_body())));
    info->set_int_data(k_count, n);
    return info;
}

DEV_IO_STANDARD_DESC* descriptor(const char* name, int io_std, bool is_default) {
    auto* body = new DEV_IO_STANDARD_DESC_BODY();
    body->set_string_data(k_std_name, name);
    body->set_int_data(k_std_enum, io_std);
    body->set_bool_data(k_std_default, is_default);
    return new DEV_IO_STANDARD_DESC(body);
}

TEST(PadModel, PadListIdsAndNumberOfPads) {
    DEV_PAD_INFO_BODY info(0);
    auto* body = new DEV_PAD_BODY(info.get_default_pad_body());
    body->set_id(77);
    info.add_pad(new DEV_PAD(new DEV_PAD_BODY(nullptr)));
    info.add_pad(new DEV_PAD(body));
    EXPECT_EQ(1u, info.get_pad(1)->get_id());  // the list decides, not the body
    EXPECT_EQ(nullptr, info.get_pad(2));
    // Pads were added, but the count was never set.
    EXPECT_EQ("Key not defined in data file: INT_PAD_COUNT", error_of([&] { info.get_number_of_pads(); }));
    EXPECT_EQ("pad != NULL", error_of([&] { info.add_pad(nullptr); }));
    EXPECT_EQ("body != NULL", error_of([] { DEV_PAD_INFO facade(nullptr); }));
}

TEST(PadModel, DefaultPadChainForBoolIntAndStringOnly) {
    std::unique_ptr<DEV_PAD_INFO_BODY> info(with_pads(1));
    DEV_PAD_BODY* d = info->get_default_pad_body();
    DEV_PAD_BODY* pad = info->get_pad(0)->get_body();
    const auto i5 = DEV_PAD_INT_DATA_ENUM(5);
    const auto b7 = DEV_PAD_BOOL_DATA_ENUM(7);
    const auto s2 = DEV_PAD_STRING_DATA_ENUM(2);
    const auto t1 = DEV_PAD_2D_INT_DATA_ENUM(1);
    const auto h0 = DEV_PAD_STRING_HASH_DATA_ENUM(0);
    d->set_int_data(i5, 42);
    d->set_bool_data(b7, true);
    d->set_string_data(s2, "shared");
    d->set_2d_int_data(t1, DEV_TYPED_INT_2D_VECTOR{{1}});
    d->set_string_hash_data(h0, DEV_STRING_STRING_HASH());
    EXPECT_TRUE(pad->is_valid_int_enum(i5));
    EXPECT_EQ(42, pad->get_int_data(i5));
    EXPECT_TRUE(pad->get_bool_data(b7));
    EXPECT_EQ("shared", std::string(pad->get_string_data(s2).c_str()));
    // A value set on the default pad later is seen by the pad too.
    d->set_int_data(i5, 43);
    EXPECT_EQ(43, pad->get_int_data(i5));
    pad->set_int_data(i5, 1);
    EXPECT_EQ(1, pad->get_int_data(i5));
    EXPECT_EQ(43, d->get_int_data(i5));
    // Tables and pair lists are the pad's own.
    EXPECT_FALSE(pad->is_valid_2d_int_enum(t1));
    EXPECT_FALSE(pad->is_valid_string_hash_enum(h0));
    EXPECT_EQ(std::string("Key not defined in data file: ") + astr_get_debug_string(t1),
              error_of([&] { pad->get_2d_int_data(t1); }));
    // The pad information's own tables use the assert form.
    EXPECT_EQ("this->is_valid_2d_int_enum(key)",
              error_of([&] { info->get_2d_int_data(DEV_PAD_INFO_2D_INT_DATA_ENUM(0)); }));
}

TEST(PadModel, GlobalIdIndex) {
    std::unique_ptr<DEV_PAD_INFO_BODY> info(with_pads(3));
    EXPECT_EQ(nullptr, info->get_pad_by_global_id(9));
    EXPECT_EQ(DEV_PAD_ILLEGAL_ID, info->get_pad_id_by_global_id(9));
    for (unsigned gid : {100u, 161u, 222u}) info->add_to_ids_by_global_id_hash(gid, 1, false);
    info->add_to_ids_by_global_id_hash(500, 2, true);
    EXPECT_EQ(500, info->get_pad(2)->get_int_data(DEV_PAD_INT_DATA_ENUM(0)));
    info->add_to_ids_by_global_id_hash(100, 1, true);  // the same pad again: no change
    EXPECT_EQ(info->get_pad(1), info->get_pad_by_global_id(161));

    MSG_CAPTURE capture;
    EXPECT_EQ("A different PAD_ID with key 100 already exists in the hash table!",
              error_of([&] { info->add_to_ids_by_global_id_hash(100, 2, false); }));
    EXPECT_TRUE(capture.has_debug("add_to_ids_by_global_id_hash(PAD = 2, KEY = 100)"));

    // A pad that does not exist gets nothing registered.
    EXPECT_EQ("pad != NULL", error_of([&] { info->add_to_ids_by_global_id_hash(700, 9, true); }));
    EXPECT_EQ(DEV_PAD_ILLEGAL_ID, info->get_pad_id_by_global_id(700));

    std::vector<unsigned> gids = {5};
    info->get_pad_gids(DEV_PAD_ILLEGAL_ID, &gids);
    EXPECT_TRUE(gids.empty());
    info->get_pad_gids(1, &gids);
    std::sort(gids.begin(), gids.end());
    EXPECT_EQ((std::vector<unsigned>{100, 161, 222}), gids);
    EXPECT_EQ("Caller passed NULL gid_vec tp get_pad_gids", error_of([&] { info->get_pad_gids(1, nullptr); }));
}

TEST(PadModel, NameIndexKeepsTheFirstPadWhateverTheCase) {
    std::unique_ptr<DEV_PAD_INFO_BODY> info(with_pads(6));
    info->add_to_ids_by_string_hash("Pad_Alpha", 2);
    info->add_to_ids_by_string_hash("PAD_ALPHA", 5);
    EXPECT_EQ(info->get_pad(2), info->get_pad_by_string("pad_alpha"));
    EXPECT_EQ(nullptr, info->get_pad_by_string("pad_beta"));
    EXPECT_EQ(DEV_PAD_ILLEGAL_ID, info->get_pad_id_by_string("pad_beta"));
    std::vector<std::string> keys = {"x"};
    info->get_pad_id_by_string_keys(&keys);
    EXPECT_EQ(std::vector<std::string>{"Pad_Alpha"}, keys);
    EXPECT_EQ("keys != 0", error_of([&] { info->get_pad_id_by_string_keys(nullptr); }));
}

TEST(PadModel, DestroyDataLeavesNothing) {
    std::unique_ptr<DEV_PAD_INFO_BODY> info(with_pads(2));
    info->add_to_ids_by_global_id_hash(3, 0, true);
    info->add_to_ids_by_string_hash("n", 1);
    info->add_io_standard(descriptor("std_a", 3, true));
    auto* rule = new DEV_IO_RULE(new DEV_IO_RULE_BODY());
    rule->m_body->set_int_data(DEV_IO_RULE_INT_DATA_ENUM(0), 4);
    info->add_io_rule(rule);
    info->destroy_data();
    EXPECT_TRUE(info->get_pad_list().empty());
    EXPECT_EQ(nullptr, info->get_default_pad_body());
    EXPECT_EQ(0, info->get_total_io_standards());
    EXPECT_EQ(0, info->get_total_io_rules());
    EXPECT_FALSE(info->is_valid_int_enum(k_count));
    EXPECT_EQ(0u, info->m_ids_by_global_id.size());
    EXPECT_EQ(0u, info->m_ids_by_string.size());
}

TEST(IoStandards, CurrentsAndVoltages) {
    DEV_IO_STANDARD_DESC_BODY b;
    const auto s = static_cast<DEV_CURRENT_STRENGTH_ENUM>(4);
    b.set_real_vcc_current(s, 12);
    EXPECT_EQ("this->is_valid_current_enum(current_enum)", error_of([&] { b.get_real_vcc_current(s); }));
    b.add_current_enum(s);
    b.add_current_enum(s);
    EXPECT_EQ(12, b.get_real_vcc_current(s));
    EXPECT_EQ(0, b.get_real_gnd_current(s));
    EXPECT_EQ(2u, b.get_current_set().size());
    for (int bad : {-1, static_cast<int>(DEV_CURRENT_STRENGTH_MAX)}) {
        EXPECT_EQ("current_enum >= 0 && current_enum < DEV_CURRENT_STRENGTH_MAX",
                  error_of([&] { b.add_current_enum(static_cast<DEV_CURRENT_STRENGTH_ENUM>(bad)); }));
        EXPECT_FALSE(b.is_valid_current_enum(static_cast<DEV_CURRENT_STRENGTH_ENUM>(bad)));
    }
    EXPECT_EQ(DEV_VOLTAGE_INVALID, b.get_vref_voltage_enum());
    b.set_int_data(DEV_IO_STANDARD_DESC_INT_DATA_ENUM(1), 7);
    EXPECT_EQ(7, static_cast<int>(b.get_vio_voltage_enum()));
    EXPECT_EQ("Key not defined in data file: " + std::string(astr_get_debug_string(k_std_enum)),
              error_of([&] { b.get_io_standard_enum(); }));
}

TEST(IoStandards, AddingNamesDefaultsAndRemoval) {
    std::unique_ptr<DEV_PAD_INFO_BODY> info(with_pads(2));
    DEV_IO_STANDARD_DESC* a = descriptor("std_a", 3, true);
    DEV_IO_STANDARD_DESC* b = descriptor("std_b", 3, false);
    DEV_IO_STANDARD_DESC* c = descriptor("std_c", 9, true);
    info->add_io_standard(a);
    info->add_io_standard(a);  // held already: not appended again
    info->add_io_standard(b);
    info->add_io_standard(c);
    EXPECT_EQ(3, info->get_total_io_standards());
    std::unique_ptr<DEV_IO_STANDARD_DESC> twin(descriptor("std_a", 4, true));
    EXPECT_EQ("A different element with key std_a already exists in the hash table!",
              error_of([&] { info->add_io_standard(twin.get()); }));
    EXPECT_EQ(3, info->get_total_io_standards());

    info->fill_in_io_standard_enums();
    EXPECT_EQ((DEV_IO_STANDARD_ENUM_VECTOR{DEV_IO_STANDARD_ENUM(3), DEV_IO_STANDARD_ENUM(9)}),
              info->get_io_standard_enums());
    EXPECT_EQ(a, info->get_default_desc_for_io_standard(DEV_IO_STANDARD_ENUM(3)));
    EXPECT_EQ(nullptr, info->get_default_desc_for_io_standard(DEV_IO_STANDARD_ENUM(5)));
    EXPECT_EQ("key > DEV_IO_STANDARD_INVALID && key < DEV_IO_STANDARD_MAX",
              error_of([&] { info->get_default_desc_for_io_standard(DEV_IO_STANDARD_INVALID); }));
    EXPECT_EQ("this->is_valid_int_enum(DEV_PAD_INFO_INT_DEFAULT_IO_STANDARD)",
              error_of([&] { info->get_default_io_standard_enum(); }));

    DEV_PAD_BODY* pad = info->get_pad(0)->get_body();
    pad->add_io_standard(a);
    EXPECT_EQ("Attempt to assign 2nd IO std desc to existing IO std enum on pad",
              error_of([&] { pad->add_io_standard(b); }));
    EXPECT_EQ(a, pad->get_io_standard_desc_by_enum(DEV_IO_STANDARD_ENUM(3)));
    EXPECT_EQ(nullptr, pad->get_io_standard_desc_by_enum(DEV_IO_STANDARD_ENUM(9)));

    info->set_int_data(k_default_std, 3);
    EXPECT_EQ("Removing device-scope default IO std not allowed. Change the default first!",
              error_of([&] { info->remove_io_standard(a); }));
    info->remove_io_standard(b);  // not a default: the slot stays
    EXPECT_EQ(a, info->get_default_desc_for_io_standard(DEV_IO_STANDARD_ENUM(3)));
    EXPECT_EQ(nullptr, info->get_io_standard_by_string("std_b"));
    info->remove_io_standard(c);  // a default, but not of the device's default IO standard
    EXPECT_EQ(nullptr, info->get_default_desc_for_io_standard(DEV_IO_STANDARD_ENUM(9)));
    EXPECT_EQ(1, info->get_total_io_standards());
    EXPECT_EQ(a, pad->get_io_standard_desc_by_enum(DEV_IO_STANDARD_ENUM(3)));
}

TEST(IoStandards, EveryIoStandardNeedsADefaultDescriptor) {
    std::unique_ptr<DEV_PAD_INFO_BODY> info(with_pads(0));
    info->add_io_standard(descriptor("std_a", 3, false));
    EXPECT_EQ("IO standard " + std::string(dstr_get_debug_string(DEV_IO_STANDARD_ENUM(3))) +
                  " does not have a default descriptor!",
              error_of([&] { info->fill_in_io_standard_enums(); }));
}

// The consistency check of a body read from an archive: a pad's table slot,
// at either end and at both sides of each eight-slot block, naming a
// descriptor the pad information holds or one it does not.
TEST(IoStandards, PadTableSlotsMustNameHeldDescriptors) {
    std::unique_ptr<DEV_PAD_INFO_BODY> info(with_pads(2));
    DEV_IO_STANDARD_DESC* held = descriptor("held", 3, true);
    info->add_io_standard(held);
    std::unique_ptr<DEV_IO_STANDARD_DESC> stray(descriptor("stray", 4, true));
    ASSERT_TRUE(info->is_consistent());
    DEV_PAD_BODY* pad = info->get_pad(1)->get_body();
    for (int slot : {0, 7, 8, 63, 64, DEV_IO_STANDARD_MAX - 1}) {
        SCOPED_TRACE(slot);
        pad->m_io_standards_by_enum[slot] = held;
        EXPECT_TRUE(info->is_consistent());
        EXPECT_TRUE(info->is_consistent(1));  // as an archive holding the one listed
        pad->m_io_standards_by_enum[slot] = stray.get();
        EXPECT_FALSE(info->is_consistent());
        EXPECT_FALSE(info->is_consistent(2));  // as an archive holding the stray one too
        pad->m_io_standards_by_enum[slot] = nullptr;
    }
    EXPECT_TRUE(info->is_consistent());
}

// A pad's table keeps only its set slots (a few in place, more beyond):
// set in any order, replaced, emptied in the middle, copied and moved
// through an archive, every slot still names what was set there.
TEST(IoStandards, PadTableSlotsHoldWhatWasSetInAnyOrderAndCount) {
    std::unique_ptr<DEV_PAD_INFO_BODY> info(with_pads(1));
    std::vector<DEV_IO_STANDARD_DESC*> held;
    for (int k = 0; k < 20; ++k) {
        held.push_back(descriptor(("held" + std::to_string(k)).c_str(), k + 1, true));
        info->add_io_standard(held.back());
    }
    DEV_PAD_BODY* pad = info->get_pad(0)->get_body();
    std::vector<DEV_IO_STANDARD_DESC*> expected(DEV_IO_STANDARD_MAX, nullptr);
    auto same = [&](const DEV_PAD_BODY& body, const char* when) {
        SCOPED_TRACE(when);
        for (int slot = 0; slot < DEV_IO_STANDARD_MAX; ++slot)
            ASSERT_EQ(expected[slot], body.m_io_standards_by_enum.get(slot)) << "slot " << slot;
    };
    struct STEP {
        int slot;
        int desc;  // index of `held`, -1 for null
    };
    const STEP steps[] = {
        {104, 0}, {0, 1}, {63, 2}, {64, 3}, {5, 4}, {70, 5}, {1, 6}, {100, 7}, {33, 8}, {62, 9},
        {65, 10}, {2, 11}, {90, 12},  // the thirteenth set slot goes beyond the in-place room
        {3, 13}, {50, 14}, {77, 15}, {4, 16}, {103, 17}, {40, 18}, {41, 19},
        {63, 0},  // replaced
        {64, -1}, {5, -1}, {104, -1},  // emptied in the middle and at the ends
        {7, -1},  // an empty slot emptied again
        {104, 4}, {64, 5},
    };
    for (const STEP& step : steps) {
        DEV_IO_STANDARD_DESC* desc = step.desc < 0 ? nullptr : held[step.desc];
        pad->m_io_standards_by_enum[step.slot] = desc;
        expected[step.slot] = desc;
        same(*pad, ("after slot " + std::to_string(step.slot)).c_str());
    }
    DEV_PAD_BODY copy(nullptr);
    copy.m_io_standards_by_enum = pad->m_io_standards_by_enum;
    same(copy, "copied");
    ASSERT_TRUE(info->is_consistent());

    const std::string dir = vxtest::make_temp_dir("pad_table_slots");
    ASSERT_FALSE(dir.empty());
    const std::string ddb = dir + "/slots.ddb";
    ASSERT_TRUE(info->write_pad_to_pdb(FIO_PATH(ddb), 6, CLW_COMPRESSION_ZLIB));
    std::unique_ptr<DEV_PAD_INFO_BODY> back(DEV_PAD_INFO_BODY::load_pad_from_pdb(FIO_PATH(ddb)));
    ASSERT_NE(nullptr, back);
    const DEV_PAD_BODY* read = back->get_pad(0)->get_body();
    for (int slot = 0; slot < DEV_IO_STANDARD_MAX; ++slot) {
        SCOPED_TRACE(slot);
        const DEV_IO_STANDARD_DESC* desc = read->m_io_standards_by_enum.get(slot);
        ASSERT_EQ(expected[slot] == nullptr, desc == nullptr);
        if (desc != nullptr) {
            EXPECT_EQ(expected[slot]->get_body()->get_name(), desc->get_body()->get_name());
        }
    }
    pad->remove_all_io_standards();
    for (int slot = 0; slot < DEV_IO_STANDARD_MAX; ++slot) EXPECT_EQ(nullptr, pad->m_io_standards_by_enum.get(slot));
}

TEST(IoRules, LookupByRule) {
    DEV_PAD_INFO_BODY info(0);
    auto* first = new DEV_IO_RULE(new DEV_IO_RULE_BODY());
    auto* second = new DEV_IO_RULE(new DEV_IO_RULE_BODY());
    first->m_body->set_int_data(DEV_IO_RULE_INT_DATA_ENUM(0), 7);
    second->m_body->set_int_data(DEV_IO_RULE_INT_DATA_ENUM(0), 7);
    info.add_io_rule(first);
    info.add_io_rule(second);
    EXPECT_EQ(second, info.get_io_rule_by_enum(DEV_IO_RULE_ENUM(7)));  // the last one
    EXPECT_EQ(DEV_IO_RULE_ENUM(7), second->get_io_rule_enum());
    EXPECT_EQ(nullptr, info.get_io_rule_by_enum(DEV_IO_RULE_ENUM(8)));
    for (int bad : {-1, 50})
        EXPECT_EQ("io_rule_enum > DEV_IO_RULE_INVALID && io_rule_enum < DEV_IO_RULE_MAX",
                  error_of([&] { info.get_io_rule_by_enum(static_cast<DEV_IO_RULE_ENUM>(bad)); }));
}

}  // namespace
