// The chip-entry accessors and the device helpers: what they return, and the
// internal error naming what is missing.
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>

#include "heapsvc.h"
#include "u2b2_cdb_shared.h"
#include "u2b2_netlist_debug.h"
#include "u2b2_test_support.h"

using u2test::internal_error_of;
using u2test::NETLIST_BUILDER;

TEST(ChipEntries, AccessorsReturnTheEntrysPieces) {
    CDB_CHIP_DB_ENTRY entry(0);
    CDB_ATOM_NETLIST* atoms = new CDB_ATOM_NETLIST();
    CDB_RE_NETLIST* routes = new CDB_RE_NETLIST();
    entry.set_atom_netlist(atoms);
    entry.set_re_netlist(routes);
    EXPECT_EQ(u2b2_get_atom_netlist(&entry), atoms);
    EXPECT_EQ(u2b2_get_re_netlist(&entry), routes);
    // The two networks were never set on the entry, so the accessors are compared with what the
    // entry itself hands out.
    EXPECT_EQ(u2b2_get_blc_re_network(&entry), entry.get_blc_re_network());
    EXPECT_EQ(u2b2_get_fcd_re_network(&entry), entry.get_fcd_re_network());
    // Without this check, an entry giving one network, or null, for both would pass the two
    // comparisons above.
    EXPECT_NE(u2b2_get_blc_re_network(&entry), u2b2_get_fcd_re_network(&entry));
}

TEST(ChipEntries, MissingDeviceDieOrEntryIsNamed) {
    const std::string no_entry = "The chip database entry is null";
    EXPECT_EQ(internal_error_of([] { u2b2_get_atom_netlist(nullptr); }), no_entry);
    EXPECT_EQ(internal_error_of([] { u2b2_get_re_netlist(nullptr); }), no_entry);
    EXPECT_EQ(internal_error_of([] { u2b2_get_blc_re_network(nullptr); }), no_entry);
    EXPECT_EQ(internal_error_of([] { u2b2_get_fcd_re_network(nullptr); }), no_entry);
    // These helpers must run before a device is made current below, since the expected message is
    // the one for having no device. The string in each pair just tells which helper failed.
    const std::pair<const char*, std::function<void()>> helpers[] = {
        {"family", [] { u2b2_get_family_enum(); }},
        {"part", [] { u2b2_get_part_enum(); }},
        {"basic", [] { u2b2_current_basic_info(); }},
        {"die", [] { u2b2_current_route_die(); }},
        {"route", [] { u2b2_current_route_info(); }},
        {"place", [] { u2b2_current_place_info(); }},
        {"hierarchy", [] { u2b2_current_place_hierarchy(); }},
    };
    for (const auto& h : helpers) EXPECT_EQ(internal_error_of(h.second), "There is no current device") << h.first;

    // A device without basic data or die.
    std::unique_ptr<DEV_DEVICE> bare(new DEV_DEVICE(new DEV_DEVICE_BODY()));
    // The current device is set as a plain pointer while the unique_ptr keeps the object. It is
    // cleared again before the test ends, or the setting would point to a destroyed device when
    // later tests run.
    DMGR_UTILITY::set_current_device(bare.get());
    EXPECT_EQ(internal_error_of([] { u2b2_get_part_enum(); }), "The current device has no basic information");
    // The part needs the basic information and the place information needs the die, so the same
    // bare device gives two different messages.
    EXPECT_EQ(internal_error_of([] { u2b2_current_place_info(); }), "The current device has no die information");
    DMGR_UTILITY::set_current_device(nullptr);
    // A die without route or place information.
    DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
    // With a die present the check gets one step further, and the message now names the piece
    // missing from the die.
    body->set_die_info(new DYGR_DIE_INFO());
    std::unique_ptr<DEV_DEVICE> dieonly(new DEV_DEVICE(body));
    DMGR_UTILITY::set_current_device(dieonly.get());
    EXPECT_EQ(internal_error_of([] { u2b2_current_route_info(); }), "The current device's die has no route information");
    // The hierarchy is reached through the place information, so the message names that and not
    // the hierarchy.
    EXPECT_EQ(internal_error_of([] { u2b2_current_place_hierarchy(); }),
              "The current device's die has no place information");
    DMGR_UTILITY::set_current_device(nullptr);
}

TEST(ChipEntries, FamilyAndPartFollowTheCurrentDevice) {
    {
        // The inner scope ends this environment before the next is built, so two of them never
        // compete for the current device. No family is passed here, and the default answers as 41.
        u2test::DEVICE_ENV caldrix(false);
        EXPECT_EQ(u2b2_get_family_enum(), static_cast<DEV_FAMILY_ENUM>(41));
        EXPECT_EQ(static_cast<int>(u2b2_get_part_enum()), u2test::kCaldrixPart);
    }
    u2test::DEVICE_ENV simbra(false, static_cast<DEV_FAMILY_ENUM>(8));
    EXPECT_EQ(u2b2_get_family_enum(), static_cast<DEV_FAMILY_ENUM>(8));
}

// The location is that of the outermost block around the atom's place. An atom at (1, 1, 4) lies
// two levels down and still answers (1, 1, 0, 0), the location of the LAB.
TEST(ChipEntries, TopLevelLocationOfAtoms) {
    u2test::DEVICE_ENV env(false);
    NETLIST_BUILDER b;
    struct CASE {
        int x, y, z;
        GEN_COORD expected;
    };
    const CASE cases[] = {{1, 1, 0, GEN_COORD(1, 1, 0, 0)},   // the LAB itself
                          {1, 1, 2, GEN_COORD(1, 1, 0, 0)},   // an LE inside it
                          {1, 1, 4, GEN_COORD(1, 1, 0, 0)},   // an FF two levels down
                          {2, 1, 0, GEN_COORD(2, 1, 0, 0)}};  // an IO block
    unsigned id = 0;
    for (const CASE& c : cases) {
        // The atom type stays the same even for the place in the IO block; what varies between the
        // cases is the place id.
        CDB_ATOM_NODE* atom = b.atom(id++, CDB_ATOM_CALDRIX_FF, "a", env.place_gid(c.x, c.y, c.z));
        EXPECT_EQ(u2b2_get_top_level_location(atom), c.expected) << c.x << "," << c.y << "," << c.z;
    }
    // A hand-placed block with an index keeps the fourth component 0.
    env.die->set_location(0x02000001u, 0, 1, 0);
    // The index 5 must not leak into the result: the expected location is (0, 1, 0, 0), not (0, 1,
    // 0, 5).
    env.die->set_location_index(0x02000001u, 5);
    CDB_ATOM_NODE* indexed = b.atom(id++, CDB_ATOM_CALDRIX_FF, "i", 0x02000001u);
    EXPECT_EQ(u2b2_get_top_level_location(indexed), GEN_COORD(0, 1, 0, 0));
    // An atom built without a place id has no location to give. The lookup raises an internal
    // error whose text is the failed condition itself, so rewording that condition changes the
    // expected string.
    CDB_ATOM_NODE* unplaced = b.atom(id++, CDB_ATOM_CALDRIX_FF, "u");
    EXPECT_EQ(internal_error_of([&] { u2b2_get_top_level_location(unplaced); }), "gid != DEV_ILLEGAL_GLOBAL_ID");
}

TEST(LibraryStart, MemoryInitialiserAndDebugRoutines) {
    // No call into the library comes first in this test, so the U2B2_CDB tag has to be registered
    // by the library's start and not by its use.
    const std::vector<std::string> tags = mem_registered_module_tags();
    EXPECT_NE(std::find(tags.begin(), tags.end(), "U2B2_CDB"), tags.end());
    // The capture must exist before the two debug calls, as their lines are read back from it.
    // Both routines format like printf, return true and land in the same list in call order.
    MSG_CAPTURE capture;
    EXPECT_TRUE(u2b2_netlist_debug("walked %u atoms", 3u));
    EXPECT_TRUE(u2b2_netlist_mem_debug("%s: %d", "buckets", 53));
    EXPECT_EQ(capture.debug_lines(), (std::vector<std::string>{"walked 3 atoms", "buckets: 53"}));
}
