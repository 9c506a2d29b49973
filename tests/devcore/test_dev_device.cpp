// The device container and DEV_LOCATION: coordinates by kind and by name,
// deep copies, equality, descriptor access, and the release of a device's
// owned information in its order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dev_asm_info.h"
#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_die_info.h"
#include "dev_kp_info.h"
#include "dev_location.h"
#include "dev_migration_info.h"
#include "dev_pad_info.h"
#include "dev_part_info.h"
#include "dev_pkg_info.h"
#include "devcore_test_support.h"
#include "diestream.h"
#include "lockkit.h"

// The borrowed kinds are classes of outside libraries; the tests give them a
// body of their own.
class DTM_TIMING_INFO {
public:
    // Read after the device is gone, to show that the device left the borrowed object alone.
    int alive = 1;
};
class DPOW_INFO_MANAGER {
public:
    int alive = 1;
};

namespace {

const DEV_LOCATION_DESC_INT_DATA_ENUM k_kind = static_cast<DEV_LOCATION_DESC_INT_DATA_ENUM>(0);
const DEV_LOCATION_DESC_STRING_DATA_ENUM k_name = static_cast<DEV_LOCATION_DESC_STRING_DATA_ENUM>(0);
const DEV_LOCATION_ENUM k_row = static_cast<DEV_LOCATION_ENUM>(2);

// A location descriptor of a kind (and a name, when given).
DEV_LOCATION_DESC* location_desc(int kind, const char* name = nullptr) {
    // Without a name the name key stays unset, which the test of broken descriptors relies on.
    DEV_LOCATION_DESC_BODY* body = new DEV_LOCATION_DESC_BODY;
    body->set_int_data(k_kind, kind);
    if (name) body->set_string_data(k_name, name);
    return new DEV_LOCATION_DESC(body);
}

TEST(DevLocation, NewLocationsAreUnsetAndEqual) {
    DEV_LOCATION a, b;
    // The loop starts at 0, the invalid kind. Indexing with it is allowed and gives -1, while
    // going through a descriptor of kind 0 is an error.
    for (int k = 0; k < DEV_LOCATION_MAX; ++k) {
        EXPECT_EQ(-1, a[static_cast<DEV_LOCATION_ENUM>(k)]);
        EXPECT_FALSE(a.location_exists(static_cast<DEV_LOCATION_ENUM>(k)));
    }
    // Neither location_exists nor get_by_string enters the name it is asked for, so a still equals
    // b after both calls.
    EXPECT_FALSE(a.location_exists("anything"));
    EXPECT_EQ(-1, a.get_by_string("anything"));
    EXPECT_TRUE(a == b);
    // Indexing by an absent name enters it at -1: no longer a new location.
    EXPECT_EQ(-1, a["lane"]);
    EXPECT_TRUE(a != b);
}

TEST(DevLocation, NamesThroughAGenericDescriptor) {
    std::unique_ptr<DEV_LOCATION_DESC> generic(location_desc(DEV_LOCATION_GENERIC, "lane"));
    DEV_LOCATION loc, never;
    // For a generic descriptor the coordinate is stored under the descriptor's name and not in the
    // slot of its kind, so it can be read by name or through the descriptor.
    loc.set(generic.get(), 5);
    EXPECT_EQ(5, loc.get_by_string("lane"));
    EXPECT_EQ(5, loc.get(generic.get()));
    EXPECT_TRUE(loc.location_exists("lane"));
    // Erasing a name leaves it entered without a coordinate: it reads -1 and does not exist, yet
    // the location differs from a new one. Only reset() restores equality.
    loc.erase("lane");
    EXPECT_FALSE(loc.location_exists("lane"));
    EXPECT_EQ(-1, loc.get_by_string("lane"));
    EXPECT_TRUE(loc != never);
    loc.reset();
    EXPECT_TRUE(loc == never);
}

TEST(DevLocation, CopiesAreDeepAndOrderDoesNotMatter) {
    DEV_LOCATION a;
    a[k_row] = 3;
    a["x"] = 1;
    a["y"] = 2;
    DEV_LOCATION copy(a), assigned;
    assigned = a;
    EXPECT_TRUE(copy == a);
    EXPECT_TRUE(assigned == a);
    // One copy is changed by name and the other by kind, so shared storage for either sort of
    // coordinate would show up in a.
    copy["x"] = 9;
    assigned[k_row] = 4;
    EXPECT_EQ(1, a.get_by_string("x"));
    EXPECT_EQ(3, a[k_row]);
    DEV_LOCATION b;
    // The names are entered in the opposite order to a. Equality depends on the names and their
    // values, not on when they were added.
    b["y"] = 2;
    b["x"] = 1;
    b[k_row] = 3;
    EXPECT_TRUE(a == b);
    b["y"] = 7;
    EXPECT_TRUE(a != b);
}

TEST(DevLocation, ResetByElementTouchesOnlyItsLocations) {
    std::unique_ptr<DEV_LOCATION_DESC> row(location_desc(k_row, "row"));
    std::unique_ptr<DEV_LOCATION_DESC> lane(location_desc(DEV_LOCATION_GENERIC, "lane"));
    DEV_ELEMENT_DESC element(new DEV_ELEMENT_DESC_BODY);
    // The element only refers to the locations; the two unique_ptrs free them.
    element.get_body()->add_location(row.get());
    element.get_body()->add_location(lane.get());
    DEV_LOCATION loc;
    loc[k_row] = 4;
    loc[static_cast<DEV_LOCATION_ENUM>(3)] = 8;
    // Row goes from 4 back to -1, while kind 3 keeps its 8 because the element does not list it.
    // The lane was never set, but the reset writes -1 under its name.
    loc.reset(&element);
    EXPECT_EQ(-1, loc[k_row]);
    EXPECT_EQ(8, loc[static_cast<DEV_LOCATION_ENUM>(3)]);
    EXPECT_FALSE(loc.location_exists("lane"));
    EXPECT_TRUE(loc != DEV_LOCATION());  // "lane" was entered at -1
    EXPECT_EQ("element != NULL", devtest::internal_error_of([&] { loc.reset(nullptr); }));
}

TEST(DevLocation, BrokenDescriptorsAreInternalErrors) {
    DEV_LOCATION loc;
    // With no kind set, the error comes from the descriptor's own getter before the range check is
    // reached.
    std::unique_ptr<DEV_LOCATION_DESC> unset(new DEV_LOCATION_DESC(new DEV_LOCATION_DESC_BODY));
    // Kind 0 is DEV_LOCATION_INVALID and 24 lies past the last kind, so the pair covers both ends
    // of the range check.
    std::unique_ptr<DEV_LOCATION_DESC> zero(location_desc(0)), big(location_desc(24));
    std::unique_ptr<DEV_LOCATION_DESC> nameless(location_desc(DEV_LOCATION_GENERIC));
    const std::string range = "loc_enum != DEV_LOCATION_INVALID && loc_enum < DEV_LOCATION_MAX";
    EXPECT_EQ("this->is_valid_int_enum(key)", devtest::internal_error_of([&] { loc.get(unset.get()); }));
    EXPECT_EQ(range, devtest::internal_error_of([&] { loc.get(zero.get()); }));
    EXPECT_EQ(range, devtest::internal_error_of([&] { loc.set(big.get(), 1); }));
    // The generic kind passes the range check; the error comes from asking for the name, which is
    // needed as the key.
    EXPECT_EQ("this->is_valid_string_enum(key)", devtest::internal_error_of([&] { loc.set(nameless.get(), 1); }));
}

// ---- the device container --------------------------------------------------

// What each owned object saw of the device body when it went away.
struct RELEASE_LOG {
    // Must point to a live body whenever a logging object is destroyed, because the destructors
    // read the body's slots through it.
    DEV_DEVICE_BODY* body = nullptr;
    std::vector<std::string> events;
};
// Global because the destructors that write to it take no arguments. The events stay from one test
// to the next until they are cleared.
RELEASE_LOG g_log;

// Gives one letter for each filled slot and a dash for each empty one, in a fixed order. A device
// that has lost only its basic data reads "-APKHI". The die and migration slots are left out, as
// those objects write the log entries themselves.
std::string slots_of(const DEV_DEVICE_BODY* b) {
    if (b == nullptr) return "(no device)";
    std::string s;
    s += b->get_basic_info() ? 'B' : '-';
    s += b->get_asm_info() ? 'A' : '-';
    s += b->get_pad_info() ? 'P' : '-';
    s += b->get_pkg_info() ? 'K' : '-';
    s += b->get_kp_info() ? 'H' : '-';
    s += b->get_part_info() ? 'I' : '-';
    return s;
}

class TEST_DIE_BODY : public DEV_DIE_INFO_BODY {};
class TEST_DIE : public DEV_DIE_INFO {
public:
    TEST_DIE() : DEV_DIE_INFO(new TEST_DIE_BODY) {}
    ~TEST_DIE() override { g_log.events.push_back("die " + slots_of(g_log.body)); }
    const DEV_ELEMENT_DESC* get_element_desc_of_gid(unsigned) const override { return nullptr; }
    void get_location_of_gid(unsigned, DEV_LOCATION*) const override {}
    std::string get_icd_name(unsigned, int) const override { return ""; }
};
class TEST_MIGRATION_BODY : public DEV_MIGRATION_INFO_BODY {
public:
    // The entry is written by the body and not by its facade, so it also shows that the facade
    // frees its body.
    ~TEST_MIGRATION_BODY() override { g_log.events.push_back("migration " + slots_of(g_log.body)); }
    void fill_migration_chain() override {}
};

template <class FN>
FN diestream(const char* symbol) {
    // The handle is static in a template, so there is one for each function type, loaded on first
    // use and kept for the rest of the run.
    static THR_DRL_HANDLE h = thr_drl_load("diestream");
    EXPECT_NE(nullptr, h) << thr_drl_get_error();
    // The cast is unchecked: the caller must name the function type that belongs to the symbol.
    return reinterpret_cast<FN>(thr_drl_find_function(h, symbol));
}

TEST(DevDevice, ReleasesTheOwnedSlotsInOrder) {
    // Made with new because the DEV_DEVICE below takes it over and frees it.
    DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY;
    g_log.body = body;
    DTM_TIMING_INFO timing;
    DPOW_INFO_MANAGER power;
    body->set_basic_info(new DEV_BASIC_INFO(new DEV_BASIC_INFO_BODY));
    body->set_die_info(new TEST_DIE);
    DEV_ASM_INFO* asm_info = new DEV_ASM_INFO;
    // The die comes from the library, so its release has to go back through the library, where the
    // calls are counted.
    asm_info->set_asmdb_die(diestream<DIESTREAM_MAKE_DIE_FN>("diestream_make_die")("die"));
    body->set_asm_info(asm_info);
    body->set_pad_info(new DEV_PAD_INFO(new DEV_PAD_INFO_BODY));
    body->set_pkg_info(new DEV_PKG_INFO(new DEV_PKG_INFO_BODY));
    body->set_migration_info(new DEV_MIGRATION_INFO(new TEST_MIGRATION_BODY));
    body->set_kp_info(new DEV_KP_INFO(new DEV_KP_INFO_BODY));
    body->set_part_info(new DEV_PART_INFO(new DEV_PART_INFO_BODY));
    // These two live on the stack and are only borrowed. Unlike the slots filled above, the device
    // must not free them.
    body->set_timing_info(&timing);
    body->set_dpow_info_manager(&power);
    {
        // The release happens when this object leaves the block; everything checked after the
        // block concerns the state it left behind.
        DEV_DEVICE device(body);
        EXPECT_EQ(body, device.get_device_body());
        EXPECT_EQ(&timing, device.get_timing_info());
        EXPECT_NE(nullptr, body->get_basic_info_body());
        EXPECT_NE(nullptr, body->get_die_info_body());
        EXPECT_NE(nullptr, body->get_migration_info_body());
    }
    // Basic data first, then the die, the assembler-die data (purged through
    // its library), pads and package, migration, hard cells, part information.
    const std::vector<std::string> expected = {"die -APKHI", "migration ----HI"};
    EXPECT_EQ(expected, g_log.events);
    // The count is kept by the library. A value of 1 means that the die was deleted through it,
    // and only once.
    EXPECT_EQ(1, diestream<DIESTREAM_CALL_COUNT_FN>("diestream_call_count")("asmdb_delete_die"));
    EXPECT_EQ(1, timing.alive);
    EXPECT_EQ(1, power.alive);
}

TEST(DevDevice, EmptySlotsAndReplacingSetters) {
    DEV_DEVICE_BODY body;
    // The body getters look through the facade in the slot, so they have to answer null when there
    // is no facade at all.
    EXPECT_EQ(nullptr, body.get_basic_info_body());
    EXPECT_EQ(nullptr, body.get_die_info_body());
    EXPECT_EQ(nullptr, body.get_pad_info_body());
    EXPECT_EQ(nullptr, body.get_pkg_info_body());
    EXPECT_EQ(nullptr, body.get_migration_info_body());
    EXPECT_EQ(nullptr, body.get_routing_switch_info_body());
    EXPECT_EQ(nullptr, body.get_kp_info_body());
    // A setter over a filled slot frees what it held.
    g_log.body = &body;
    g_log.events.clear();
    body.set_migration_info(new DEV_MIGRATION_INFO(new TEST_MIGRATION_BODY));
    // The second facade has no body and so writes no event. The single entry comes from the first
    // one, freed by this call.
    body.set_migration_info(new DEV_MIGRATION_INFO(nullptr));
    EXPECT_EQ(1u, g_log.events.size());
    EXPECT_EQ("body != 0", devtest::internal_error_of([] { DEV_DEVICE device(nullptr); }));
}

TEST(DevDevice, PartInformationIsFreedInitialisedOrNot) {
    // Both bodies are freed (a leak shows under the sanitizer build).
    DEV_PART_INFO fresh(new DEV_PART_INFO_BODY);
    DEV_PART_INFO_BODY* body = new DEV_PART_INFO_BODY;
    body->set_initialized(true);
    DEV_PART_INFO loaded(body);
    EXPECT_TRUE(loaded.is_initialized());
    EXPECT_FALSE(fresh.is_initialized());
    // The flag is cleared whether or not it had been set, and the object can still be queried
    // afterwards. Its destructor then has to cope with data that is already destroyed.
    loaded.destroy_data();
    EXPECT_FALSE(loaded.is_initialized());
    fresh.destroy_data();
    EXPECT_FALSE(fresh.is_initialized());
}

TEST(DevDie, DisabledGlobalIdsAndCasts) {
    TEST_DIE die;
    DEV_DIE_INFO_BODY* body = die.get_body();
    // The illegal id counts as enabled when asked about, although adding it to the disabled ones
    // is an internal error.
    EXPECT_TRUE(die.is_global_id_enabled(DEV_ILLEGAL_GLOBAL_ID));
    EXPECT_TRUE(die.may_have_global_ids_disabled(nullptr));
    body->add_to_list_of_disabled_global_ids(7);
    // Disabling an id twice must leave a single entry, as the size below shows.
    body->add_to_list_of_disabled_global_ids(7);
    EXPECT_EQ(1u, body->get_disabled_global_ids().size());
    EXPECT_FALSE(die.is_global_id_enabled(7));
    EXPECT_TRUE(die.is_global_id_enabled(8));
    // Adds a thousand ids, 100 to 1099, and looks up each one, so the list is also tried well
    // beyond a few entries. The ASSERT stops at the first id missing instead of reporting them
    // all.
    for (unsigned g = 100; g < 1100; ++g) body->add_to_list_of_disabled_global_ids(g);
    for (unsigned g = 100; g < 1100; ++g) ASSERT_FALSE(body->is_global_id_enabled(g)) << g;
    EXPECT_EQ("gid != DEV_ILLEGAL_GLOBAL_ID",
              devtest::internal_error_of([&] { body->add_to_list_of_disabled_global_ids(DEV_ILLEGAL_GLOBAL_ID); }));
    // The const reference selects the const overloads of the casts, which are functions of their
    // own and need their own check.
    const TEST_DIE& c = die;
    EXPECT_EQ(nullptr, die.cast_to_wrz_die_info());
    EXPECT_EQ(nullptr, c.cast_to_wrz_die_info());
    EXPECT_EQ(nullptr, die.cast_to_7k_die_info());
    EXPECT_EQ(nullptr, c.cast_to_7k_die_info());
    EXPECT_EQ(nullptr, body->cast_to_wrz_die_info());
    EXPECT_EQ(nullptr, static_cast<const DEV_DIE_INFO_BODY*>(body)->cast_to_7k_die_info());
    // TEST_DIE_BODY overrides nothing, so these are the answers of the base class: no version
    // matches, and writing reports false instead of raising.
    EXPECT_FALSE(body->matches_pin_table_version("1"));
    EXPECT_FALSE(body->write_data_to_pdb(FIO_PATH("x.ddb"), DEV_DIE_INFO_TYPE_INVALID));
}

}  // namespace
