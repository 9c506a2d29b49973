// The port-map type translator and the port-map database: maps and unmaps per
// kind, register lists, reset, the sorted text dump and the statistics lines.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "u2b2_port_map_db.h"
#include "u2b2_test_support.h"
#include "vx_test_support.h"

namespace {

using u2test::ids_of;
using u2test::internal_error_of;

// An empty file and one that cannot be opened both give the empty string.
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Both flags are clear, so timing maps of this port enter neither of the register lists.
const U2B2_LOGICAL_PORT kPort(7, ITERM_SYMBOL("DATAA"), 0);

TEST(PortMapType, LookupsIgnoreCaseOnly) {
    struct Case {
        const char* text;
        int value;
    };
    // The value is the enumerator, or -1 where no name matches. Apart from case the whole text has
    // to agree: a hyphen for the underscore or one letter too many gives -1.
    const Case cases[] = {{"TIMING", 0}, {"timing", 0}, {"Top_Level", 1}, {"TOP_LEVEL", 1},
                          {"TOP-LEVEL", -1}, {"", -1}, {"TIMINGS", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(u2b2_cdb_get_u2b2_port_map_type_enum_by_string(c.text), c.value);
        EXPECT_EQ(u2b2_cdb_exists_u2b2_port_map_type_enum_by_string(c.text), c.value >= 0);
    }
    EXPECT_STREQ(u2b2_cdb_get_debug_string(TIMING), "TIMING");
    EXPECT_STREQ(u2b2_cdb_get_debug_string(TOP_LEVEL), "TOP_LEVEL");
    // 2 is one past TOP_LEVEL. The debug string raises an internal error for it, while the user
    // string below is null for legal and illegal values alike.
    EXPECT_EQ(internal_error_of([] { u2b2_cdb_get_debug_string(static_cast<U2B2_PORT_MAP_TYPE_ENUM>(2)); }),
              "The calling function has passed an illegal U2B2_PORT_MAP_TYPE_ENUM.");
    for (int v : {0, 1, 2, -1}) EXPECT_EQ(u2b2_cdb_get_user_string(static_cast<U2B2_PORT_MAP_TYPE_ENUM>(v)), nullptr);
    // The translator belongs to the enum type, not to the value passed, so both values give the
    // same object.
    EXPECT_EQ(vtl_get_translator(TIMING), vtl_get_translator(TOP_LEVEL));
}

TEST(PortMapDb, MapsAppendPerKind) {
    U2B2_PORT_MAP_DB db;
    db.map(kPort, VGL::UID32(10), TIMING);
    db.map(kPort, VGL::UID32(11), TIMING);
    // The id 10 comes a second time on purpose: ids are kept in the order of the calls and repeats
    // are not dropped, hence 10, 11, 10 below.
    db.map(kPort, VGL::UID32(10), TIMING);
    EXPECT_EQ(ids_of(db.get(kPort, TIMING)), (std::vector<unsigned>{10, 11, 10}));
    EXPECT_TRUE(db.get(kPort, TOP_LEVEL).empty());
    // A port that differs only in a flag is another key.
    U2B2_LOGICAL_PORT flagged = kPort;
    // The copy still agrees with kPort in atom, symbol and offset, so only the comparison of the
    // flags keeps the lookup from finding kPort's ids.
    flagged.set_register_port();
    EXPECT_TRUE(db.get(flagged, TIMING).empty());
    // Addresses are compared here, not contents: a miss returns a reference to the same vector
    // whichever key or kind was asked for.
    EXPECT_EQ(&db.get(flagged, TIMING), &db.get(kPort, TOP_LEVEL));  // the one shared empty vector
    const auto bad = static_cast<U2B2_PORT_MAP_TYPE_ENUM>(2);
    EXPECT_EQ(internal_error_of([&] { db.map(kPort, VGL::UID32(1), bad); }), "unhandled");
    EXPECT_EQ(internal_error_of([&] { db.get(kPort, bad); }), "unhandled");
    EXPECT_EQ(internal_error_of([&] { db.debug_dump("unused", bad, nullptr); }), "unhandled");
}

TEST(PortMapDb, UnmapsAreCheckedAgainstTheirOwnKind) {
    U2B2_PORT_MAP_DB db;
    db.map(kPort, VGL::UID32(3), TOP_LEVEL);
    // internal_error_of gives the text of the internal error the call raised, or an empty string
    // when it raised none, as with timing_unmap below.
    EXPECT_EQ(internal_error_of([&] { db.unmap(kPort); }), "Can't unportmap; there exists a top-level port map");
    EXPECT_TRUE(db.has_unmap(kPort));  // entered before the check
    // The port has a top-level map only, and timing_unmap looks at timing maps only, so nothing
    // stands against it.
    EXPECT_EQ(internal_error_of([&] { db.timing_unmap(kPort); }), "");
    EXPECT_TRUE(db.has_timing_unmap(kPort));

    const U2B2_LOGICAL_PORT other(8, OTERM_SYMBOL("COMBOUT"), 1);
    db.unmap(other);
    // Only the unmap calls check for a conflict. map does not look at the unmaps, so the port ends
    // up with both an unmap and an id.
    db.map(other, VGL::UID32(3), TOP_LEVEL);  // the reverse order is accepted
    EXPECT_TRUE(db.has_unmap(other));
    EXPECT_EQ(ids_of(db.get(other, TOP_LEVEL)), std::vector<unsigned>{3});
    db.map(other, VGL::UID32(4), TIMING);
    // The port now has maps of both kinds, so each unmap call fails on its own kind and names that
    // kind in its message.
    EXPECT_EQ(internal_error_of([&] { db.unmap(other); }), "Can't unportmap; there exists a top-level port map");
    EXPECT_EQ(internal_error_of([&] { db.timing_unmap(other); }), "Can't unportmap; there exists a timing port map");
    EXPECT_FALSE(db.has_timing_unmap(U2B2_LOGICAL_PORT(9, ITERM_SYMBOL("DATAA"), 0)));
}

TEST(PortMapDb, RegisterListsFollowTimingMapsOnly) {
    U2B2_PORT_MAP_DB db;
    const U2B2_LOGICAL_PORT reg = U2B2_LOGICAL_PORT_FACTORY::create_register_port(5, "q", 0);
    db.map(reg, VGL::UID32(1), TIMING);
    db.map(reg, VGL::UID32(2), TIMING);
    // A top-level map leaves the register lists alone. The two timing maps above each append the
    // port, even though it is the same one, so atom 5 lists it twice and not three times.
    db.map(reg, VGL::UID32(3), TOP_LEVEL);
    EXPECT_EQ(db.get_logical_registers_for_atom(5).size(), 2u);
    EXPECT_TRUE(db.get_logical_unregisters_for_atom(5).empty());
    U2B2_LOGICAL_PORT both = U2B2_LOGICAL_PORT_FACTORY::create_register_port(6, "q", 1);
    both.set_unregister_port();
    // With both flags set, one timing map enters the port in the register list and in the
    // unregister list of atom 6.
    db.map(both, VGL::UID32(4), TIMING);
    ASSERT_EQ(db.get_logical_registers_for_atom(6).size(), 1u);
    ASSERT_EQ(db.get_logical_unregisters_for_atom(6).size(), 1u);
    EXPECT_TRUE(U2B2_LOGICAL_PORT_OPS::equal(db.get_logical_unregisters_for_atom(6)[0], both));
    EXPECT_TRUE(db.get_logical_registers_for_atom(99).empty());
    // The register map holds one entry per atom, however long its list is: atoms 5 and 6 make two
    // entries from three listed ports. The lookup of atom 99 just before must not have added a
    // third.
    int entries = 0;
    for (auto it = db.begin_register_map(); it != db.end_register_map(); ++it) ++entries;
    EXPECT_EQ(entries, 2);
}

TEST(PortMapDb, ResetKeepsTheUnmaps) {
    U2B2_PORT_MAP_DB db;
    const U2B2_LOGICAL_PORT reg = U2B2_LOGICAL_PORT_FACTORY::create_register_port(5, "q", 0);
    for (unsigned i = 0; i < 200; ++i) db.map(U2B2_LOGICAL_PORT(i, ITERM_SYMBOL("DATAA"), 0), VGL::UID32(i), TIMING);
    db.map(reg, VGL::UID32(1), TIMING);
    db.map(kPort, VGL::UID32(2), TOP_LEVEL);
    const U2B2_LOGICAL_PORT unmapped(9, OTERM_SYMBOL("COMBOUT"), 0);
    db.unmap(unmapped);
    db.timing_unmap(unmapped);
    // This empties both port maps and the register lists, but keeps the unmaps and the timing
    // unmaps.
    db.reset();
    EXPECT_TRUE(db.get(kPort, TOP_LEVEL).empty());
    EXPECT_TRUE(db.get(U2B2_LOGICAL_PORT(3, ITERM_SYMBOL("DATAA"), 0), TIMING).empty());
    EXPECT_TRUE(db.get_logical_registers_for_atom(5).empty());
    // Equal begin and end iterators show that the whole timing table is empty, not just the keys
    // looked up above.
    EXPECT_TRUE(db.begin_timing_port_map() == db.end_timing_port_map());
    EXPECT_TRUE(db.has_unmap(unmapped));
    EXPECT_TRUE(db.has_timing_unmap(unmapped));
    // The top-level maps are gone, so the conflict check passes, and entering a key that is
    // already there is no error.
    db.unmap(unmapped);  // again, with no map of the kind: accepted
    db.map(unmapped, VGL::UID32(5), TOP_LEVEL);
    EXPECT_EQ(ids_of(db.get(unmapped, TOP_LEVEL)), std::vector<unsigned>{5});
}

TEST(PortMapDb, CopiesAreIndependent) {
    U2B2_PORT_MAP_DB db;
    db.map(kPort, VGL::UID32(1), TIMING);
    U2B2_PORT_MAP_DB copy(db);
    // If the copy shared its id vectors with the source, the 2 would show up in db as well.
    copy.map(kPort, VGL::UID32(2), TIMING);
    EXPECT_EQ(ids_of(db.get(kPort, TIMING)), std::vector<unsigned>{1});
    EXPECT_EQ(ids_of(copy.get(kPort, TIMING)), (std::vector<unsigned>{1, 2}));
    // Assignment replaces the old contents: db held 1 and now holds 1, 2, not 1, 1, 2.
    db = copy;
    EXPECT_EQ(ids_of(db.get(kPort, TIMING)), (std::vector<unsigned>{1, 2}));
}

TEST(PortMapDb, DumpIsSortedAndNamesNothingWithoutDevice) {
    const std::string dir = vxtest::make_temp_dir("u2b2_port_map_dump");
    U2B2_PORT_MAP_DB db;
    // The ports are entered out of order, so the expected text holds only if the dump sorts by
    // atom, then symbol, then offset.
    db.map(U2B2_LOGICAL_PORT(7, ITERM_SYMBOL("DATAB"), 0), VGL::UID32(20), TOP_LEVEL);
    db.map(U2B2_LOGICAL_PORT(7, ITERM_SYMBOL("DATAA"), 1), VGL::UID32(21), TOP_LEVEL);
    db.map(U2B2_LOGICAL_PORT(7, ITERM_SYMBOL("DATAA"), 0), VGL::UID32(22), TOP_LEVEL);
    db.map(U2B2_LOGICAL_PORT(3, OTERM_SYMBOL("COMBOUT"), 0), VGL::UID32(23), TOP_LEVEL);
    // The same port gets a second id. The dump writes one line for each id, so the COMBOUT line
    // appears twice.
    db.map(U2B2_LOGICAL_PORT(3, OTERM_SYMBOL("COMBOUT"), 0), VGL::UID32(24), TOP_LEVEL);
    // Atom 1 would sort first; its absence from the text shows that the dump takes only the kind
    // asked for.
    db.map(U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("DATAA"), 0), VGL::UID32(25), TIMING);
    const std::string top = dir + "/top.txt";
    db.debug_dump(top.c_str(), TOP_LEVEL, nullptr);
    EXPECT_EQ(read_file(top),
              "3,OTERM::COMBOUT,0 ==> --/--\n"
              "3,OTERM::COMBOUT,0 ==> --/--\n"
              "7,ITERM::DATAA,0 ==> --/--\n"
              "7,ITERM::DATAA,1 ==> --/--\n"
              "7,ITERM::DATAB,0 ==> --/--\n");
    const std::string empty = dir + "/empty.txt";
    {
        // The inner block closes the stream, so the old text is on disk before the dump runs. A
        // dump with no entries must still clear it.
        std::ofstream old(empty);
        old << "earlier content\n";
    }
    U2B2_PORT_MAP_DB().debug_dump(empty.c_str(), TIMING, nullptr);
    EXPECT_EQ(read_file(empty), "");
    // A file that cannot be opened is left alone, without an error.
    EXPECT_EQ(internal_error_of([&] { db.debug_dump((dir + "/no/such/dir.txt").c_str(), TIMING, nullptr); }), "");
}

// The statistics lines are posted when a database is destroyed, so the capture has to exist before
// destroy runs.
std::vector<std::string> statistics_lines(const std::function<void()>& destroy) {
    MSG_CAPTURE capture;
    destroy();
    return capture.debug_lines();
}

TEST(PortMapDb, StatisticsOfEmptyAndFilledDatabases) {
    // The bucket count and the threshold are read from an empty table with the same key
    // operations, so the expected lines follow the container's own defaults.
    const uint32_t buckets = VTL_HASH_LITE<U2B2_LOGICAL_PORT, bool, U2B2_LOGICAL_PORT_OPS>().bucket_count();
    const uint32_t threshold = VTL_HASH_LITE<U2B2_LOGICAL_PORT, bool, U2B2_LOGICAL_PORT_OPS>().resize_threshold();
    // The temporary pointer dies at the end of its statement, which destroys the database while
    // the capture is listening.
    const std::vector<std::string> empty =
        statistics_lines([] { std::unique_ptr<U2B2_PORT_MAP_DB>(new U2B2_PORT_MAP_DB()); });
    std::vector<std::string> block = {
        "  Size (node count): 0",        "  Bucket count: " + std::to_string(buckets),
        "  Load factor: 0.000",          "  Resize threshold: " + std::to_string(threshold),
        "  Used bucket (entry) count: 0", "  Collision count: 0",
        "  Max node chain length: 0",     "  Average lookup cost: 0.0000"};
    std::vector<std::string> want = {"U2B2_PORT_MAP_DB port map timing hash statistics:"};
    want.insert(want.end(), block.begin(), block.end());
    want.push_back("U2B2_PORT_MAP_DB port map top level hash statistics:");
    want.insert(want.end(), block.begin(), block.end());
    EXPECT_EQ(empty, want);

    // Two ports in one bucket and one alone: chains 2 and 1, cost (3 + 1) / 3.
    U2B2_PORT_MAP_DB* db = new U2B2_PORT_MAP_DB();
    // The offset is the last term added to the hash. Raising it by the bucket count moves the hash
    // on by one full turn of the buckets, while raising it by 1 leads to another bucket.
    const U2B2_LOGICAL_PORT a(0, ITERM_SYMBOL("DATAA"), 0);
    const U2B2_LOGICAL_PORT b(0, ITERM_SYMBOL("DATAA"), buckets);  // same bucket as a
    const U2B2_LOGICAL_PORT c(0, ITERM_SYMBOL("DATAA"), 1);
    db->map(a, VGL::UID32(1), TIMING);
    db->map(b, VGL::UID32(2), TIMING);
    db->map(c, VGL::UID32(3), TIMING);
    const std::vector<std::string> filled = statistics_lines([&] { delete db; });
    // Each of the two tables gives one heading and eight lines, so 2 * 9 = 18.
    ASSERT_EQ(filled.size(), 18u);
    char load[32];
    std::snprintf(load, sizeof load, "  Load factor: %.3f", static_cast<double>(3.0f / static_cast<float>(buckets)));
    // Index 0 is the timing heading and 1 to 8 are its block. In the chain of two, the first node
    // costs one step and the second two; the lone node costs one, so 4 / 3 = 1.3333.
    EXPECT_EQ(std::vector<std::string>(filled.begin() + 1, filled.begin() + 9),
              (std::vector<std::string>{"  Size (node count): 3", "  Bucket count: " + std::to_string(buckets), load,
                                        "  Resize threshold: " + std::to_string(threshold),
                                        "  Used bucket (entry) count: 2", "  Collision count: 1",
                                        "  Max node chain length: 2", "  Average lookup cost: 1.3333"}));
    // Index 9 is the top-level heading and 10 its first line; the three timing maps must not be
    // counted there.
    EXPECT_EQ(filled[10], "  Size (node count): 0");
}

}  // namespace
