// The port-map archive: round trips of all six tables, the empty database,
// missing files and segments, damaged files (cut, flipped, huge counts), the
// revision's project database and the layout hashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "basicutil.h"
#include "hiername.h"
#include "u2b2_port_map_db.h"
#include "u2b2_test_support.h"
#include "vx_test_support.h"

namespace {

using u2test::ids_of;
using u2test::internal_error_of;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void spit(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A database with entries in all six tables; the id vector of `a` holds a
// marker id that the damaged-file tests look for.
constexpr unsigned kMarker = 0xA1B2C3D4u;

std::unique_ptr<U2B2_PORT_MAP_DB> filled_database() {
    std::unique_ptr<U2B2_PORT_MAP_DB> db(new U2B2_PORT_MAP_DB());
    const U2B2_LOGICAL_PORT a(7, ITERM_SYMBOL("DATAA"), 2);
    db->map(a, VGL::UID32(kMarker), TIMING);
    db->map(a, VGL::UID32(5), TIMING);
    db->map(a, VGL::UID32(kMarker), TIMING);
    db->map(U2B2_LOGICAL_PORT(3, OTERM_SYMBOL("COMBOUT"), 0), VGL::UID32(9), TOP_LEVEL);
    const U2B2_LOGICAL_PORT reg = U2B2_LOGICAL_PORT_FACTORY::create_register_port(4, "q", 1);
    db->map(reg, VGL::UID32(11), TIMING);
    db->map(reg, VGL::UID32(12), TIMING);  // listed twice for atom 4
    const U2B2_LOGICAL_PORT unreg = U2B2_LOGICAL_PORT_FACTORY::create_unregister_port(4, "r", 0);
    db->map(unreg, VGL::UID32(13), TIMING);
    db->unmap(U2B2_LOGICAL_PORT(8, ITERM_SYMBOL("DATAB"), 0));
    db->timing_unmap(U2B2_LOGICAL_PORT(8, OTERM_SYMBOL("REGOUT"), 3));
    return db;
}

class PortMapArchive : public ::testing::Test {
protected:
    void SetUp() override { dir = vxtest::make_temp_dir("u2b2_port_map_archive"); }
    std::string dir;
};

TEST_F(PortMapArchive, AllSixTablesRoundTrip) {
    const std::string path = dir + "/full.pdb";
    std::unique_ptr<U2B2_PORT_MAP_DB> db = filled_database();
    MSG_CAPTURE capture;
    U2B2_PORT_MAP_DB::write_to_pdb(db.get(), path);
    std::unique_ptr<U2B2_PORT_MAP_DB> back(U2B2_PORT_MAP_DB::read_from_pdb(path));
    ASSERT_TRUE(back);
    EXPECT_EQ(ids_of(back->get(U2B2_LOGICAL_PORT(7, ITERM_SYMBOL("DATAA"), 2), TIMING)),
              (std::vector<unsigned>{kMarker, 5, kMarker}));
    EXPECT_EQ(ids_of(back->get(U2B2_LOGICAL_PORT(3, OTERM_SYMBOL("COMBOUT"), 0), TOP_LEVEL)),
              std::vector<unsigned>{9});
    const auto& regs = back->get_logical_registers_for_atom(4);
    ASSERT_EQ(regs.size(), 2u);
    EXPECT_TRUE(regs[0].is_register_port());
    EXPECT_EQ(regs[1].get_port_id().get_full_name(), "REGISTER::q");
    ASSERT_EQ(back->get_logical_unregisters_for_atom(4).size(), 1u);
    EXPECT_TRUE(back->get_logical_unregisters_for_atom(4)[0].is_unregister_port());
    EXPECT_TRUE(back->has_unmap(U2B2_LOGICAL_PORT(8, ITERM_SYMBOL("DATAB"), 0)));
    EXPECT_TRUE(back->has_timing_unmap(U2B2_LOGICAL_PORT(8, OTERM_SYMBOL("REGOUT"), 3)));
    EXPECT_FALSE(back->has_unmap(U2B2_LOGICAL_PORT(8, OTERM_SYMBOL("REGOUT"), 3)));
    int timing = 0;
    for (auto it = back->begin_timing_port_map(); it != back->end_timing_port_map(); ++it) ++timing;
    EXPECT_EQ(timing, 3);
    EXPECT_TRUE(capture.has_debug("U2B2_PORT_MAP_DB::read_from_pdb() allocated "));
    // A second write of what was read gives the same bytes.
    const std::string again = dir + "/again.pdb";
    U2B2_PORT_MAP_DB::write_to_pdb(back.get(), again);
    EXPECT_EQ(slurp(again), slurp(path));
}

TEST_F(PortMapArchive, EmptyDatabaseAndMissingFiles) {
    const std::string path = dir + "/empty.pdb";
    U2B2_PORT_MAP_DB empty;
    U2B2_PORT_MAP_DB::write_to_pdb(&empty, path);
    std::unique_ptr<U2B2_PORT_MAP_DB> back(U2B2_PORT_MAP_DB::read_from_pdb(path));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->begin_timing_port_map() == back->end_timing_port_map());
    EXPECT_TRUE(back->begin_unport_map() == back->end_unport_map());
    EXPECT_TRUE(back->begin_register_map() == back->end_register_map());

    MSG_CAPTURE capture;
    EXPECT_EQ(U2B2_PORT_MAP_DB::read_from_pdb(dir + "/missing.pdb"), nullptr);
    EXPECT_TRUE(capture.has_debug("U2B2_PORT_MAP_DB::read_from_pdb() failed to read " + dir + "/missing.pdb"));
    EXPECT_EQ(internal_error_of([&] { U2B2_PORT_MAP_DB::write_to_pdb(nullptr, path); }), "port_map_db!= NULL");
    capture.clear();
    U2B2_PORT_MAP_DB::write_to_pdb(&empty, dir + "/no/such/dir/x.pdb");
    EXPECT_TRUE(capture.has_debug("U2B2_PORT_MAP_DB::write_to_pdb() failed to write " + dir + "/no/such/dir/x.pdb"));
}

// The stored archive of filled_database() (also a seed of the archive fuzzer):
// the reader still reads it and the writer still writes its bytes, so
// archives kept by earlier runs stay readable.
TEST_F(PortMapArchive, StoredArchiveReadsBackAndIsWrittenAgain) {
    const std::string stored = std::string(VX_TEST_DATA_DIR) + "/u2b2/port_map_small.pdb";
    const std::string path = dir + "/full.pdb";
    U2B2_PORT_MAP_DB::write_to_pdb(filled_database().get(), path);
    EXPECT_EQ(slurp(path), slurp(stored));
    std::unique_ptr<U2B2_PORT_MAP_DB> back(U2B2_PORT_MAP_DB::read_from_pdb(stored));
    ASSERT_TRUE(back);
    EXPECT_EQ(ids_of(back->get(U2B2_LOGICAL_PORT(7, ITERM_SYMBOL("DATAA"), 2), TIMING)),
              (std::vector<unsigned>{kMarker, 5, kMarker}));
    EXPECT_EQ(back->get_logical_registers_for_atom(4).size(), 2u);
    EXPECT_TRUE(back->has_timing_unmap(U2B2_LOGICAL_PORT(8, OTERM_SYMBOL("REGOUT"), 3)));
}

// Every cut of a written file is refused (null), with nothing leaked.
TEST_F(PortMapArchive, CutsAtEveryOffsetAreRefused) {
    const std::string path = dir + "/full.pdb";
    U2B2_PORT_MAP_DB::write_to_pdb(filled_database().get(), path);
    const std::string bytes = slurp(path);
    ASSERT_GT(bytes.size(), 16u);
    const std::string cut = dir + "/cut.pdb";
    MSG_CAPTURE quiet;
    for (size_t n = 0; n < bytes.size(); ++n) {
        spit(cut, bytes.substr(0, n));
        U2B2_PORT_MAP_DB* db = U2B2_PORT_MAP_DB::read_from_pdb(cut);
        EXPECT_EQ(db, nullptr) << "cut at " << n;
        delete db;
    }
}

// Flipped bytes give a refusal or a database, never a crash or a leak.
TEST_F(PortMapArchive, FlippedBytesNeverCrash) {
    const std::string path = dir + "/full.pdb";
    U2B2_PORT_MAP_DB::write_to_pdb(filled_database().get(), path);
    const std::string bytes = slurp(path);
    const std::string flipped_path = dir + "/flipped.pdb";
    MSG_CAPTURE quiet;
    int refused = 0;
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::string flipped = bytes;
        flipped[at] = static_cast<char>(flipped[at] ^ 0xFF);
        spit(flipped_path, flipped);
        U2B2_PORT_MAP_DB* db = U2B2_PORT_MAP_DB::read_from_pdb(flipped_path);
        if (!db) ++refused;
        delete db;
    }
    EXPECT_GT(refused, 0);
}

// The element count before the marker id, made huge, is refused before
// anything of that size is allocated.
TEST_F(PortMapArchive, HugeCountsAreRefused) {
    const std::string path = dir + "/full.pdb";
    U2B2_PORT_MAP_DB::write_to_pdb(filled_database().get(), path);
    const std::string bytes = slurp(path);
    char marker[4];
    std::memcpy(marker, &kMarker, 4);
    const size_t at = bytes.find(std::string(marker, 4));
    ASSERT_NE(at, std::string::npos);
    ASSERT_GE(at, 4u);
    const std::string huge_path = dir + "/huge.pdb";
    MSG_CAPTURE quiet;
    for (const uint32_t count : {3u + 1u, 0x3FFFFFFEu, 0x3FFFFFFFu, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        std::string huge = bytes;
        std::memcpy(&huge[at - 4], &count, 4);
        spit(huge_path, huge);
        U2B2_PORT_MAP_DB* db = U2B2_PORT_MAP_DB::read_from_pdb(huge_path);
        EXPECT_EQ(db, nullptr) << count;
        delete db;
    }
}

// A timing map of `ports` entries, each port of atom kManyBase + i with the
// same symbol and offset (so that an atom id alone tells two keys apart) and
// i % 5 + 1 ids: entries enough for several of the reader's batches, and a
// count that is no multiple of its batch.
constexpr unsigned kManyBase = 0x5C000000u;

std::unique_ptr<U2B2_PORT_MAP_DB> many_port_database(unsigned ports) {
    std::unique_ptr<U2B2_PORT_MAP_DB> db(new U2B2_PORT_MAP_DB());
    for (unsigned i = 0; i < ports; ++i)
        for (unsigned k = 0; k <= i % 5; ++k)
            db->map(U2B2_LOGICAL_PORT(kManyBase + i, ITERM_SYMBOL("DATAC"), 1), VGL::UID32(i * 8 + k), TIMING);
    return db;
}

// Where each entry's atom id lies in the archive's bytes, in file order.
std::vector<size_t> atom_offsets(const std::string& bytes, unsigned ports) {
    std::vector<size_t> at;
    for (unsigned i = 0; i < ports; ++i) {
        const unsigned atom = kManyBase + i;
        char pattern[4];
        std::memcpy(pattern, &atom, 4);
        const size_t found = bytes.find(std::string(pattern, 4));
        if (found != std::string::npos) at.push_back(found);
    }
    std::sort(at.begin(), at.end());
    return at;
}

// Many entries read back as written, whatever their place in the reader's
// runs.
TEST_F(PortMapArchive, ManyEntriesRoundTrip) {
    for (const unsigned ports : {15u, 16u, 17u, 1000u}) {
        const std::string path = dir + "/many.pdb";
        U2B2_PORT_MAP_DB::write_to_pdb(many_port_database(ports).get(), path);
        std::unique_ptr<U2B2_PORT_MAP_DB> back(U2B2_PORT_MAP_DB::read_from_pdb(path));
        ASSERT_TRUE(back) << ports;
        unsigned entries = 0;
        for (auto it = back->begin_timing_port_map(); it != back->end_timing_port_map(); ++it) ++entries;
        EXPECT_EQ(entries, ports);
        for (unsigned i = 0; i < ports; ++i) {
            std::vector<unsigned> want;
            for (unsigned k = 0; k <= i % 5; ++k) want.push_back(i * 8 + k);
            EXPECT_EQ(ids_of(back->get(U2B2_LOGICAL_PORT(kManyBase + i, ITERM_SYMBOL("DATAC"), 1), TIMING)), want)
                << ports << " ports, port " << i;
        }
    }
}

// An archive whose timing map holds one key twice (an entry's atom id made
// that of another, the segment's checksum made anew) is refused with the
// reason posted, wherever the two lie: side by side, apart within one of the
// reader's runs of 16, in different runs, first and last.
TEST_F(PortMapArchive, AKeyHeldTwiceIsRefused) {
    constexpr unsigned kPorts = 40;
    const std::string path = dir + "/many.pdb";
    U2B2_PORT_MAP_DB::write_to_pdb(many_port_database(kPorts).get(), path);
    const std::string file = slurp(path);
    const std::vector<unsigned char> image(file.begin(), file.end());
    const PDB_SEGMENT_INFO& info = PDB_CDB_SEG_BASE::s_segment_info;
    const std::vector<unsigned char> payload = pdb_segment_payload(image, info, "");
    auto image_of = [&](const std::vector<unsigned char>& p) {
        return pdb_archive_image(info, "", PDB_CDB_SEG_BASE::extension(), p, false);
    };
    ASSERT_EQ(image_of(payload), image);
    const std::vector<size_t> at = atom_offsets(std::string(payload.begin(), payload.end()), kPorts);
    ASSERT_EQ(at.size(), kPorts);
    struct CASE {
        unsigned copied, into;
    };
    const CASE cases[] = {{0, 1}, {1, 0}, {3, 12}, {15, 16}, {2, 30}, {0, kPorts - 1}, {kPorts - 1, 0}};
    const std::string damaged_path = dir + "/twice.pdb";
    for (const CASE& c : cases) {
        std::vector<unsigned char> damaged = payload;
        std::memcpy(&damaged[at[c.into]], &payload[at[c.copied]], 4);
        const std::vector<unsigned char> bytes = image_of(damaged);
        spit(damaged_path, std::string(bytes.begin(), bytes.end()));
        MSG_CAPTURE capture;
        U2B2_PORT_MAP_DB* db = U2B2_PORT_MAP_DB::read_from_pdb(damaged_path);
        EXPECT_EQ(db, nullptr) << c.copied << " into " << c.into;
        delete db;
        bool posted = false;
        for (const MSG_POSTED& m : capture.posted())
            posted = posted || m.text.find("a key of a hash occurs twice") != std::string::npos;
        EXPECT_TRUE(posted) << c.copied << " into " << c.into;
    }
}

TEST_F(PortMapArchive, RevisionDatabaseNeedsARevision) {
    U2B2_PORT_MAP_DB db;
    EXPECT_EQ(internal_error_of([&] { U2B2_PORT_MAP_DB::write_to_pdb(&db); }),
              "Could not get revision name from HDB or PJC");
    EXPECT_EQ(internal_error_of([] { U2B2_PORT_MAP_DB::read_from_pdb(); }),
              "Could not get revision name from HDB or PJC");
}

TEST_F(PortMapArchive, RevisionDatabaseRoundTrip) {
    HDB_SECTION compiler("rev_a");
    HDB_NAME_MGR names(&compiler);
    // The revision and its project database, until the test ends.
    struct REVISION {
        REVISION(HDB_NAME_MGR* names, const std::string& db) : previous(gen_get_project_db_directory()) {
            hdb_set_current_name_mgr(names);
            gen_set_project_db_directory(db.c_str());
        }
        ~REVISION() {
            gen_set_project_db_directory(previous.c_str());
            hdb_set_current_name_mgr(nullptr);
        }
        std::string previous;
    } revision(&names, dir + "/db");
    MSG_CAPTURE capture;
    // Nothing written yet: null, without a line.
    EXPECT_EQ(U2B2_PORT_MAP_DB::read_from_pdb(), nullptr);
    EXPECT_FALSE(capture.has_debug("read_from_pdb"));
    U2B2_PORT_MAP_DB::write_to_pdb(filled_database().get());
    EXPECT_FALSE(capture.has_debug("An error occurred while writing the database."));
    std::unique_ptr<U2B2_PORT_MAP_DB> back(U2B2_PORT_MAP_DB::read_from_pdb());
    ASSERT_TRUE(back);
    EXPECT_EQ(ids_of(back->get(U2B2_LOGICAL_PORT(7, ITERM_SYMBOL("DATAA"), 2), TIMING)),
              (std::vector<unsigned>{kMarker, 5, kMarker}));
}

TEST(PortMapArchiveLayout, HashesFollowTheRule) {
    unsigned h = 3952342694u;
    h = pdb_hash_type_step<VSYM>(h);
    h = pdb_hash_size_step(h, 4);
    h = pdb_hash_size_step(h, 1);
    h = pdb_hash_size_step(h, 1);
    EXPECT_EQ(U2B2_LOGICAL_PORT().pdb_class_body_hash(), h);
    unsigned d = 3145739343u;
    d = pdb_hash_type_step<U2B2_PORT_MAP_DB::PORT_MAP>(d);
    d = pdb_hash_type_step<U2B2_PORT_MAP_DB::PORT_MAP>(d);
    d = pdb_hash_type_step<U2B2_PORT_MAP_DB::UNPORT_MAP>(d);
    d = pdb_hash_type_step<U2B2_PORT_MAP_DB::UNPORT_MAP>(d);
    d = pdb_hash_type_step<U2B2_PORT_MAP_DB::REGISTER_MAP>(d);
    d = pdb_hash_type_step<U2B2_PORT_MAP_DB::REGISTER_MAP>(d);
    MSG_CAPTURE quiet;
    EXPECT_EQ(U2B2_PORT_MAP_DB().pdb_class_body_hash(), d);
    EXPECT_EQ(internal_error_of([] { U2B2_LOGICAL_PORT().is_auto_match_pdb_xfr(nullptr, nullptr); }),
              "Auto-generation of U2B2_LOGICAL_PORT::is_auto_match_pdb_xfr is not enabled");
    EXPECT_EQ(internal_error_of([] { U2B2_PORT_MAP_DB().is_auto_match_pdb_xfr(nullptr, nullptr); }),
              "Auto-generation of U2B2_PORT_MAP_DB::is_auto_match_pdb_xfr is not enabled");
}

}  // namespace
