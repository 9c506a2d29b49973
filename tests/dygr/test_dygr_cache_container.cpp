// The FDI cache container: its statistics, read positions and freeing, and
// its segment in the device's delay-model archive (round trip, the checks of
// a cache read back, damage, a failed write, the model's segments kept).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "diagpost.h"
#include "dygr_builder_test_support.h"
#include "dygr_cache_seed_die.h"
#include "dygr_fdi_cache.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"
#include "startupopts.h"

namespace {

using dygrtest::PROFILE_DEVICE;
using dygrtest::PROFILE_OPTIONS;
using dygrtest::error_of;
using dygrtest::read_file;

// Makes a path object of the given class on the heap, ready for add_object. An index of -1 selects
// no position, so it goes with an empty path as well as with a filled one.
template <class PATH>
PATH* path_of(const std::vector<uint32_t>& gids, int idx) {
    PATH* p = new PATH();
    p->set_path(gids);
    p->set_idx(idx);
    return p;
}

std::vector<std::string> stats_lines(const DYGR_FDI_CACHE& cache) {
    MSG_CAPTURE capture;
    cache.dump_stats();
    return capture.debug_lines();
}

TEST(FdiCacheContainer, ANewCacheIsEmptyEverywhere) {
    DYGR_FDI_CACHE cache;
    EXPECT_FALSE(cache.is_data_loaded());
    EXPECT_FALSE(cache.is_data_loaded_from_pdb());
    EXPECT_EQ(nullptr, cache.get_die_info());
    const std::vector<std::string> lines = stats_lines(cache);
    // One heading and 15 kinds make 16 lines; a new kind changes this number.
    ASSERT_EQ(16u, lines.size());
    EXPECT_EQ("dumping FDI CACHE stats", lines[0]);
    for (int kind = 0; kind < NUM_DYGR_FDI_CACHE_TYPES; ++kind) {
        const auto k = static_cast<DYGR_FDI_CACHE_TYPE_ENUM>(kind);
        EXPECT_FALSE(cache.get_cache_type_loaded(k));
        EXPECT_TRUE(cache.get_objects(k).empty());
        EXPECT_EQ(cache.get_object_type_string(k) + " count 0 total_size 0.0MB", lines[1 + kind]);
    }
    // A null die is refused with an internal error instead of being stored.
    EXPECT_EQ("die_info != 0", error_of([&] { cache.set_die_info(nullptr); }));
}

TEST(FdiCacheContainer, StatsCountOneStoredPointerPerObject) {
    DYGR_FDI_CACHE cache;
    // The total counts the stored pointers, not the size of the objects: 131072 pointers of 8
    // bytes are 1048576 bytes, shown as 1.0MB. The kind has number 2, so its line is number 3.
    for (int i = 0; i < 131072; ++i) cache.add_object(path_of<DYGR_FDI_PATH_RE_NODE_CONSTANT>({}, -1));
    EXPECT_EQ("DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_CONSTANT count 131072 total_size 1.0MB", stats_lines(cache)[3]);
}

// Each kind has its own read position, so reading one kind does not move another. The builder can
// thus replay kinds in a different order from the one they were added in, as long as the order
// within a kind is the same.
TEST(FdiCacheContainer, ReplayReadsEachKindInTheOrderAdded) {
    DYGR_FDI_CACHE cache;
    std::vector<const DYGR_FDI_CACHE_OBJECT*> twos;
    for (int i = 0; i < 3; ++i) {
        twos.push_back(path_of<DYGR_FDI_PATH_RE_NODE_CONSTANT>({}, -1));
        // The list holds const pointers so that they compare directly with what get_next_object
        // returns, but add_object takes a non-const one.
        cache.add_object(const_cast<DYGR_FDI_CACHE_OBJECT*>(twos.back()));
    }
    auto* periphery = new DYGR_FDI_PERIPHERY_SAMPLING_DATA();
    cache.add_object(periphery);
    // Adding objects does not mark anything as loaded; that takes set_cache_type_loaded or
    // set_data_loaded.
    EXPECT_FALSE(cache.is_data_loaded());
    // Puts the read position of each kind on its first object, which has to happen after the
    // objects are added and before the replay.
    cache.reset_object_iterators();
    EXPECT_EQ(periphery, cache.get_next_object(DYGR_FDI_CACHE_TYPE_PERIPHERY_SAMPLING_DATA));
    for (const DYGR_FDI_CACHE_OBJECT* o : twos) EXPECT_EQ(o, cache.get_next_object(DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_CONSTANT));
    // Past a kind's end, or outside the kinds: an internal error naming the kind.
    EXPECT_EQ("get_next_object: no more objects of kind DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_CONSTANT",
              error_of([&] { cache.get_next_object(DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_CONSTANT); }));
    EXPECT_EQ("get_next_object: 15 is not an FDI cache kind",
              error_of([&] { cache.get_next_object(static_cast<DYGR_FDI_CACHE_TYPE_ENUM>(15)); }));
    // A reset also recovers a kind that was read to its end, so the first object comes back again.
    cache.reset_object_iterators();
    EXPECT_EQ(twos[0], cache.get_next_object(DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_CONSTANT));
    cache.set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PATH_CHARACTERISTIC_SWITCH);
    EXPECT_TRUE(cache.is_data_loaded());
}

TEST(FdiCacheContainer, TemporaryDataGoesButItsBitsStay) {
    DYGR_FDI_CACHE cache;
    cache.add_object(new DYGR_FDI_PREPARATION_DATA());
    // Two graphs are added to show that the whole list of a temporary kind is emptied, not just
    // its first object.
    cache.add_object(new DYGR_FDI_CONNECTIVITY_GRAPH());
    cache.add_object(new DYGR_FDI_CONNECTIVITY_GRAPH());
    cache.add_object(path_of<DYGR_FDI_PATH_RE_NODE_ALL>({}, -1));
    cache.set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PREPARATION_DATA);
    cache.set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH);
    cache.free_temporary_data();
    EXPECT_TRUE(cache.get_objects(DYGR_FDI_CACHE_TYPE_PREPARATION_DATA).empty());
    EXPECT_TRUE(cache.get_objects(DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH).empty());
    // The bit outlives the data: a kind can be marked complete and yet have an empty list. Code
    // that runs after free_temporary_data must not take the bit as a promise that an object is
    // there.
    EXPECT_TRUE(cache.get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PREPARATION_DATA));
    EXPECT_TRUE(cache.get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH));
    EXPECT_EQ(1u, cache.get_objects(DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_ALL).size());
}

TEST(FdiCacheContainer, DestroyDataDeletesOnlyALoadedCachesObjects) {
    DYGR_FDI_CACHE cache;
    cache.add_object(path_of<DYGR_FDI_PATH_RE_NODE_ALL>({}, -1));
    cache.add_object(path_of<DYGR_FDI_PATH_RE_NODE_ALL>({}, -1));
    // On a cache that is not marked as loaded this call leaves the objects in place, so the
    // pointers are still set afterwards.
    cache.destroy_data();
    for (const DYGR_FDI_CACHE_OBJECT* o : cache.get_objects(DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_ALL)) EXPECT_NE(nullptr, o);
    cache.set_data_loaded(true);
    cache.destroy_data();
    // The lists keep their length and their entries become null. Anyone who walks a list after
    // destroy_data has to expect null entries, since the size alone still says 2.
    ASSERT_EQ(2u, cache.get_objects(DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_ALL).size());
    for (const DYGR_FDI_CACHE_OBJECT* o : cache.get_objects(DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_ALL)) EXPECT_EQ(nullptr, o);
}

// A cache of a profile die's gids, with kinds 0, 1, 2, 4 and 12 complete.
class FdiCacheArchive : public ::testing::Test {
protected:
    // Default options give the device whose die supplies the gids and whose archive path the tests
    // write to. Setup can fail, so each test asserts device.ready() before it goes on.
    FdiCacheArchive() : device(PROFILE_OPTIONS()) {}

    // Turns an element type and a running number into a gid of this die. Caches built from such
    // gids pass the range checks on reading, so a refusal in a test comes from the damage it adds.
    unsigned gid(DEV_ELEMENT_ENUM type, unsigned k) const { return device.die()->get_route_info()->get_global_id(type, k); }

    // Makes a cache that its own die accepts. Objects are added just for the kinds marked complete
    // at the end, which lets the round-trip test compare the object counts of every kind.
    std::unique_ptr<DYGR_FDI_CACHE> make_cache() const {
        std::unique_ptr<DYGR_FDI_CACHE> cache(new DYGR_FDI_CACHE());
        cache->set_die_info(device.die());
        auto* prep = new DYGR_FDI_PREPARATION_DATA();
        // The table needs one entry per element type, DEV_ELEMENT_MAX in all; the reader refuses a
        // table of any other size, as the three-entry damage case shows.
        prep->set_wire_type(std::vector<int32_t>(DEV_ELEMENT_MAX, 1));
        prep->set_periphery_starting_points_set({gid(DEV_ELEMENT_IO_DATAIN, 0)});
        cache->add_object(prep);
        auto* graph = new DYGR_FDI_CONNECTIVITY_GRAPH();
        connection_lookup c;
        // The illegal gid is an accepted value for an end of a connection, unlike a gid that
        // belongs to another die.
        c.fanin = DEV_ILLEGAL_GLOBAL_ID;
        c.fanout = gid(DEV_ELEMENT_H4, 1);
        c.valid = true;
        // Two rows of connections go with two dead-node counts below, one count for each row.
        graph->set_connection_lookup({{c}, {c, c}});
        graph->set_num_dead_nodes({0, 1});
        cache->add_object(graph);
        cache->add_object(path_of<DYGR_FDI_PATH_RE_NODE_CONSTANT>({gid(DEV_ELEMENT_LE_BUFFER, 0), gid(DEV_ELEMENT_H4, 0)}, 1));
        cache->add_object(path_of<DYGR_FDI_PATH_RE_NODE_CONSTANT>({gid(DEV_ELEMENT_LOCAL, 3)}, 0));
        // Index -1 on a path that is not empty is accepted too: it measures no position, so there
        // is nothing to be out of range.
        cache->add_object(path_of<DYGR_FDI_PATH_RE_NODE_ALL>({gid(DEV_ELEMENT_V4, 2)}, -1));
        auto* rc = new DYGR_FDI_RE_NODE_RC_SAMPLING_DATA();
        rc->set_vec_of_wire_class_id({0, 1, 1});
        cache->add_object(rc);
        // The bits decide what counts as complete. Without them the write would succeed but leave
        // no archive, as NothingCompleteWritesNoFile shows.
        for (DYGR_FDI_CACHE_TYPE_ENUM k : {DYGR_FDI_CACHE_TYPE_PREPARATION_DATA, DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH,
                                           DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_CONSTANT, DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_ALL,
                                           DYGR_FDI_CACHE_TYPE_RE_NODE_RC_SAMPLING_DATA})
            cache->set_cache_type_loaded(k);
        return cache;
    }

    // Writes a cache and reads it back: the warning that refuses it (and no
    // cache comes back), or "" when it is taken.
    std::string refusal_of(DYGR_FDI_CACHE& cache) {
        // Writing does not refuse a cache that does not fit; the checks are made on reading, so a
        // damaged cache still has to be written successfully here.
        EXPECT_TRUE(cache.write_data_to_pdb());
        return refusal_on_read();
    }
    // Loads the cache from the archive and returns the joined text of the warnings. A refusal must
    // come as a warning and a null result, never as an exception, and the two must agree: a
    // warning with a cache, or null without a warning, fails the test.
    std::string refusal_on_read() {
        MSG_CAPTURE capture;
        std::unique_ptr<DYGR_FDI_CACHE> back;
        EXPECT_EQ("(no error)", error_of([&] { back.reset(DYGR_FDI_CACHE::load_data(device.die())); }));
        std::string text;
        for (const MSG_POSTED& m : capture.posted())
            if (m.type == MSG_POST_WARNING) text += m.text;
        EXPECT_EQ(text.empty(), back != nullptr) << text;
        return text;
    }

    PROFILE_DEVICE device;
};

TEST_F(FdiCacheArchive, CompleteKindsReadBackWithTheirObjectsInOrder) {
    ASSERT_TRUE(device.ready());
    std::unique_ptr<DYGR_FDI_CACHE> cache = make_cache();
    MSG_CAPTURE capture;
    ASSERT_TRUE(cache->write_data_to_pdb());
    EXPECT_TRUE(capture.has_debug("Compression Level: 7"));
    EXPECT_TRUE(capture.has_debug("seconds writing FDI cache to PDB: " + device.archive_path()));
    std::unique_ptr<DYGR_FDI_CACHE> back(DYGR_FDI_CACHE::load_data(device.die()));
    ASSERT_NE(nullptr, back);
    EXPECT_TRUE(capture.has_debug("fdi_cache: loading..."));
    EXPECT_TRUE(capture.has_debug("seconds loading FDI cache from PDB: " + device.archive_path()));
    EXPECT_TRUE(back->is_data_loaded());
    EXPECT_TRUE(back->is_data_loaded_from_pdb());
    for (int kind = 0; kind < NUM_DYGR_FDI_CACHE_TYPES; ++kind) {
        const auto k = static_cast<DYGR_FDI_CACHE_TYPE_ENUM>(kind);
        EXPECT_EQ(cache->get_cache_type_loaded(k), back->get_cache_type_loaded(k)) << kind;
        EXPECT_EQ(cache->get_objects(k).size(), back->get_objects(k).size()) << kind;
    }
    // Read positions on each kind's first object.
    for (const DYGR_FDI_CACHE_OBJECT* o : cache->get_objects(DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_CONSTANT)) {
        // No reset is needed before this first read, because load_data hands the cache over ready
        // for replay.
        const DYGR_FDI_PATH* read = back->get_next_object(DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_CONSTANT)->cast_to_path();
        ASSERT_NE(nullptr, read);
        EXPECT_EQ(o->cast_to_path()->get_path(), read->get_path());
        EXPECT_EQ(o->cast_to_path()->get_idx(), read->get_idx());
    }
    EXPECT_EQ(cache->get_objects(DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH)[0]->cast_to_connectivity_graph()->get_num_dead_nodes(),
              back->get_next_object(DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH)->cast_to_connectivity_graph()->get_num_dead_nodes());
}

TEST_F(FdiCacheArchive, NothingCompleteWritesNoFile) {
    ASSERT_TRUE(device.ready());
    DYGR_FDI_CACHE cache;
    cache.set_die_info(device.die());
    cache.add_object(path_of<DYGR_FDI_PATH_RE_NODE_ALL>({}, -1));
    // The object is there but its kind is not marked complete, so there is nothing to save. That
    // counts as success, and a later load finds no archive and gives null without an error.
    EXPECT_TRUE(cache.write_data_to_pdb());
    EXPECT_FALSE(std::ifstream(device.archive_path()).good());
    EXPECT_EQ(nullptr, DYGR_FDI_CACHE::load_data(device.die()));
}

TEST_F(FdiCacheArchive, TheModelsSegmentsStayBesideTheCache) {
    ASSERT_TRUE(device.ready());
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> body = device.new_body();
    body->set_wcid_to_rc_map({{3, 2.5f}});
    // The model's segment is written first, so the cache has to be added to an existing archive. A
    // cache write that replaced the whole file would lose the "a_fdi" segment, and the read below
    // would not give the map back.
    ASSERT_TRUE(body->write_body_to_archive(device.archive_path(), "a_fdi"));
    ASSERT_TRUE(make_cache()->write_data_to_pdb());
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> model(
        DYGR_FITTER_DELAY_INFO_BODY::read_body_from_archive(device.archive_path(), "a_fdi"));
    ASSERT_NE(nullptr, model);
    EXPECT_EQ((std::map<int16_t, float>{{3, 2.5f}}), model->get_wcid_to_rc_map());
}

// One way to spoil a good cache. The function changes the cache in memory before it is written,
// and cause is a piece of the warning expected on reading. Cases that need no gid from another die
// ignore the second argument.
struct DAMAGE_CASE {
    const char* name;
    std::function<void(DYGR_FDI_CACHE&, unsigned foreign_gid)> damage;
    const char* cause;
};

// FdiCacheArchive already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class FdiCacheRefusal : public FdiCacheArchive, public ::testing::WithParamInterface<DAMAGE_CASE> {};

TEST_P(FdiCacheRefusal, ACacheThatDoesNotFitIsRefusedNamingTheArchive) {
    ASSERT_TRUE(device.ready());
    std::unique_ptr<DYGR_FDI_CACHE> cache = make_cache();
    // A gid of a larger die of another family: no routing element of this one.
    const DYGR_DIE_TABLES other = dygr_profile_die(50, 12, 12);
    // The index of the last element of the larger die lies past the element table of the fixture's
    // die, so the gid is well formed but names nothing here.
    GetParam().damage(*cache, 0x01000000u | static_cast<unsigned>(other.elements.size() - 1));
    const std::string text = refusal_of(*cache);
    // Position 0 means that the text starts with the refusal, so no other warning may come before
    // it.
    EXPECT_EQ(0u, text.find("FDI cache in " + device.archive_path() + " does not fit this device: ")) << text;
    EXPECT_NE(std::string::npos, text.find(GetParam().cause)) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Damage, FdiCacheRefusal,
    ::testing::Values(
        DAMAGE_CASE{"AnotherDiesGid",
                    [](DYGR_FDI_CACHE& c, unsigned foreign) {
                        c.add_object(path_of<DYGR_FDI_PATH_RE_NODE_ALL>({foreign}, 0));
                    },
                    "no routing element here"},
        DAMAGE_CASE{"APlantedBlockGid",
                    [](DYGR_FDI_CACHE& c, unsigned) {
                        // Unlike the case above, this gid does not depend on the size of any die,
                        // and the warning must print it in hexadecimal with all eight digits.
                        c.add_object(path_of<DYGR_FDI_PATH_RE_NODE_ALL>({0x02000001u}, 0));
                    },
                    "holds gid 0x02000001"},
        DAMAGE_CASE{"AnIndexPastItsPath",
                    [](DYGR_FDI_CACHE& c, unsigned) {
                        // Takes the one-gid path that make_cache added, whose gid is valid, and
                        // measures position 1 where 0 is the last. The index is then the sole
                        // thing wrong, so the warning cannot come from the gid check.
                        const DYGR_FDI_PATH* p = c.get_objects(DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_ALL)[0]->cast_to_path();
                        c.add_object(path_of<DYGR_FDI_PATH_RE_NODE_ALL>(p->get_path(), 1));
                    },
                    "measures position 1 of a path of 1 gids"},
        DAMAGE_CASE{"TooFewObjects",
                    [](DYGR_FDI_CACHE& c, unsigned) {
                        // Marks a kind for which make_cache adds no object, so the bit claims more
                        // than the cache holds.
                        c.set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_WIRECLASS_SAMPLING_DATA);
                    },
                    "DYGR_FDI_CACHE_TYPE_WIRECLASS_SAMPLING_DATA is complete but holds no object"},
        DAMAGE_CASE{"AConnectionOfAnotherDie",
                    [](DYGR_FDI_CACHE& c, unsigned foreign) {
                        auto* g = new DYGR_FDI_CONNECTIVITY_GRAPH();
                        connection_lookup l;
                        // Just the fan-in is foreign. One row and one dead-node count agree in
                        // number, so the sizes give no reason for a refusal.
                        l.fanin = foreign;
                        g->set_connection_lookup({{l}});
                        g->set_num_dead_nodes({0});
                        // The intact graph from make_cache stays first in the list, so the reader
                        // has to check the later objects of a kind as well.
                        c.add_object(g);
                    },
                    "connects gid"},
        DAMAGE_CASE{"AWireTypeTableOfAnotherSize",
                    [](DYGR_FDI_CACHE& c, unsigned) {
                        auto* prep = new DYGR_FDI_PREPARATION_DATA();
                        prep->set_wire_type({1, 2, 3});
                        c.add_object(prep);
                    },
                    "wire-type table of 3 entries"}),
    [](const ::testing::TestParamInfo<DAMAGE_CASE>& info) { return std::string(info.param.name); });

TEST_F(FdiCacheArchive, DisablingTheCacheBypassesARefusedOne) {
    ASSERT_TRUE(device.ready());
    std::unique_ptr<DYGR_FDI_CACHE> cache = make_cache();
    cache->add_object(path_of<DYGR_FDI_PATH_RE_NODE_ALL>({0x02000001u}, 0));
    // Proves first that the archive holds a cache that would be refused, so the build that follows
    // really meets one.
    ASSERT_NE("", refusal_of(*cache));
    // With the cache turned off the build must finish without an internal error, whatever the
    // archive holds.
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    auto body = device.new_body();
    const DYGR_FITTER_DELAY_INFO_BUILDER::BUILDER_OPTIONS options;
    DYGR_FITTER_DELAY_INFO_BUILDER builder(body.get(), &options);
    EXPECT_EQ("(no error)", error_of([&] { builder.build(); }));
}

TEST_F(FdiCacheArchive, ATruncatedArchiveRaisesTheArchiveError) {
    ASSERT_TRUE(device.ready());
    ASSERT_TRUE(make_cache()->write_data_to_pdb());
    const std::string bytes = read_file(device.archive_path());
    ASSERT_GT(bytes.size(), 64u);
    // Damage to the file itself is reported differently from a cache that does not fit: load_data
    // throws here instead of warning and returning null. The size check above makes sure that both
    // cuts leave some bytes and still remove some.
    for (std::size_t keep : {bytes.size() / 2, bytes.size() - 5}) {
        std::ofstream(device.archive_path(), std::ios::binary | std::ios::trunc).write(bytes.data(), keep);
        EXPECT_THROW(std::unique_ptr<DYGR_FDI_CACHE>(DYGR_FDI_CACHE::load_data(device.die())), PDB_DATABASE_EXCEPTION)
            << keep;
    }
}

TEST_F(FdiCacheArchive, AFailedWriteKeepsTheOldArchive) {
    ASSERT_TRUE(device.ready());
    ASSERT_TRUE(make_cache()->write_data_to_pdb());
    const std::string bytes = read_file(device.archive_path());
    // A compression level the deflater refuses makes the write fail.
    cfg_test_set_value("ddb_compression_level", "99");
    // The extra object gives this cache other contents than the one already saved, so a write that
    // went through in spite of the error would show up in the byte comparison.
    std::unique_ptr<DYGR_FDI_CACHE> bigger = make_cache();
    bigger->add_object(path_of<DYGR_FDI_PATH_RE_NODE_ALL>({}, -1));
    MSG_CAPTURE capture;
    // The failure is reported by the return value and by a posted message, and the old archive
    // must stay byte for byte as it was. The new contents may therefore not be written over it
    // before they are complete.
    EXPECT_FALSE(bigger->write_data_to_pdb());
    EXPECT_FALSE(capture.posted().empty());
    EXPECT_EQ(bytes, read_file(device.archive_path()));
}

// A build of a die through the FDI cache in its archive: the model's text
// and the warnings posted.
struct CACHED_BUILD {
    std::string model;
    // Texts of warnings only, each ended by a newline; other messages posted during the build are
    // left out.
    std::string warnings;
    std::string archive;  // the archive's bytes after the build
};

// Runs one whole build on a new device with the given die. Empty archive_bytes means that the
// build starts without an archive, otherwise the bytes are put in place first. Feeding the archive
// of one result into the next call is how the stale test moves a cache between dies.
CACHED_BUILD build_over(const DYGR_DIE_TABLES& tables, const std::string& archive_bytes, bool cache) {
    CACHED_BUILD result;
    cfg_test_set_value("fdi_builder_disable_fdi_cache", cache ? "off" : "on");
    PROFILE_OPTIONS o;
    o.family = 6;
    PROFILE_DEVICE device(o, tables, 6);
    EXPECT_TRUE(device.ready());
    if (!archive_bytes.empty())
        std::ofstream(device.archive_path(), std::ios::binary | std::ios::trunc) << archive_bytes;
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> body = device.new_body();
    // The capture starts after the device and the archive are set up, so the warnings collected
    // belong to the build.
    MSG_CAPTURE capture;
    {
        const DYGR_FITTER_DELAY_INFO_BUILDER::BUILDER_OPTIONS options;
        DYGR_FITTER_DELAY_INFO_BUILDER builder(body.get(), &options);
        EXPECT_EQ("(no error)", error_of([&] { builder.build(); }));
    }
    for (const MSG_POSTED& m : capture.posted())
        if (m.type == MSG_POST_WARNING) result.warnings += m.text + "\n";
    const FIO_PATH text(device.dir() + "/model.fdi");
    body->dump_to_ascii(text);
    result.model = read_file(text.fullpath());
    result.archive = read_file(device.archive_path());
    // The setting outlives this function, so it is put back to "off" even when the build ran
    // without the cache.
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "off");
    return result;
}

// Another element for edge 0 of the first wire with two edges or more: the
// target of edge 0 of the next such wire of another type, so that the die
// keeps its element table and changes its connections.
DYGR_DIE_TABLES rewired(DYGR_DIE_TABLES t) {
    // The table is passed by value, so the caller's die is not touched. If no second wire
    // qualifies, the table comes back unchanged.
    DYGR_DIE_TABLES::ELEMENT* first = nullptr;
    for (DYGR_DIE_TABLES::ELEMENT& e : t.elements) {
        if (e.length < 1 || e.edges.size() < 2) continue;
        if (!first) {
            first = &e;
        } else if (e.type != first->type && e.edges[0].target != first->edges[0].target) {
            // If the first wire led to A and the other to B, they now lead to B and A. The number
            // of elements, the number of edges and the number of edges into each target stay the
            // same, so counting cannot tell the two dies apart.
            std::swap(first->edges[0].target, e.edges[0].target);
            break;
        }
    }
    return t;
}

// The die is given as a function so that it is built when the test runs, not when the cases are
// registered. The cause must follow directly after the words "does not fit this device: ".
struct STALE_CASE {
    const char* name;
    std::function<DYGR_DIE_TABLES()> die;
    const char* cause;
};

class FdiCacheStale : public ::testing::TestWithParam<STALE_CASE> {};

// A cache made over one die and found in the archive of another is refused,
// naming the archive and what differs; the build samples afresh and gives the
// model of a build without a cache, and saves a cache that fits.
TEST_P(FdiCacheStale, IsRefusedNamingTheArchiveAndTheBuildSamplesAfresh) {
    // The source of the stale cache: a build of the 8 by 8 die with no archive to start from,
    // which must save one and post no warning.
    const CACHED_BUILD made = build_over(dygr_profile_die(6, 8, 8), "", true);
    ASSERT_FALSE(made.archive.empty());
    EXPECT_EQ("", made.warnings);
    const DYGR_DIE_TABLES other = GetParam().die();
    // The changed die has to be valid in itself, or a difference in the models could come from a
    // broken table and not from the cache.
    ASSERT_EQ("", other.check());
    // The reference model comes from the same die with the cache off, so no cached data can have
    // influenced it.
    const CACHED_BUILD fresh = build_over(other, "", false);
    const CACHED_BUILD stale = build_over(other, made.archive, true);
    EXPECT_NE(std::string::npos, stale.warnings.find("FDI cache in ")) << stale.warnings;
    EXPECT_NE(std::string::npos, stale.warnings.find("/ddb_")) << stale.warnings;
    EXPECT_NE(std::string::npos, stale.warnings.find(" does not fit this device: " + std::string(GetParam().cause)))
        << stale.warnings;
    // Without this check two empty models would compare equal and hide a build that produced
    // nothing.
    EXPECT_FALSE(fresh.model.empty());
    EXPECT_EQ(fresh.model, stale.model);
    // The cache saved then fits: a third build replays it without a warning and to the same model.
    const CACHED_BUILD replayed = build_over(other, stale.archive, true);
    EXPECT_EQ("", replayed.warnings);
    EXPECT_EQ(fresh.model, replayed.model);
}

// The larger die can be told by its element count. The rewired one has the same elements, so it is
// caught just by comparing the connections.
INSTANTIATE_TEST_SUITE_P(
    Dies, FdiCacheStale,
    ::testing::Values(STALE_CASE{"ALargerDie", [] { return dygr_profile_die(6, 12, 10); },
                                 "it was made for a die of "},
                      STALE_CASE{"ARewiredDie", [] { return rewired(dygr_profile_die(6, 8, 8)); },
                                 "it was made for a die wired otherwise"}),
    [](const ::testing::TestParamInfo<STALE_CASE>& info) { return std::string(info.param.name); });

// A written cache records the die it was made for, and that die takes it back.
TEST_F(FdiCacheArchive, TheCacheRecordsItsDieAndTheSameDieTakesIt) {
    ASSERT_TRUE(device.ready());
    std::unique_ptr<DYGR_FDI_CACHE> cache = make_cache();
    ASSERT_TRUE(cache->write_data_to_pdb());
    EXPECT_EQ("", refusal_on_read());
    // The same die's signature is what the cache recorded.
    std::unique_ptr<DYGR_FDI_CACHE> back(DYGR_FDI_CACHE::load_data(device.die()));
    ASSERT_NE(nullptr, back);
    // The signature is computed again from the die and compared part by part with the one read
    // back: the element count, the counts per type and the digest of the connections.
    const DYGR_FDI_CACHE::DIE_SIGNATURE here = DYGR_FDI_CACHE::signature_of(device.die());
    EXPECT_EQ(here.num_elements, back->get_die_signature().num_elements);
    EXPECT_EQ(here.type_counts, back->get_die_signature().type_counts);
    EXPECT_EQ(here.connectivity_digest, back->get_die_signature().connectivity_digest);
    // Rules out that both signatures are equal merely because they are empty.
    EXPECT_GT(here.num_elements, 0u);
}

// The cache fuzzer's seed is a cache its die takes: a seed of another layout or
// die would stop at the reader's first check, and the fuzzer would reach none
// of the decoding behind it (make_dygr_cache_seeds writes it again).
TEST(FdiCacheFuzzSeed, TheBuiltCacheSeedPassesTheChecksOfTheFuzzersDie) {
    DYGR_DIE_INFO die;
    // The die is made straight from tables, without a device or an archive path. Its size comes
    // from the constant shared through the seed header, since a seed made for another size would
    // be refused.
    ASSERT_TRUE(die.set_die_tables(dygr_profile_die(6, dygrtest::k_cache_seed_grid, dygrtest::k_cache_seed_grid)));
    const std::string seed = std::string(VX_FUZZ_CACHE_CORPUS_DIR) + "/built_cache";
    std::unique_ptr<DYGR_FDI_CACHE> cache;
    // read_checked takes the file by name, while load_data finds the archive through the die. It
    // must neither raise an error nor return null for the seed.
    EXPECT_EQ("(no error)", error_of([&] { cache.reset(DYGR_FDI_CACHE::read_checked(seed, &die)); })) << seed;
    ASSERT_NE(nullptr, cache) << seed;
    // A whole build's cache: the kinds of its setup and of its first and last route stages are complete.
    for (DYGR_FDI_CACHE_TYPE_ENUM kind :
         {DYGR_FDI_CACHE_TYPE_PREPARATION_DATA, DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH,
          DYGR_FDI_CACHE_TYPE_PATH_CHARACTERISTIC_SWITCH, DYGR_FDI_CACHE_TYPE_PATH_WIRECLASS_SWITCH,
          DYGR_FDI_CACHE_TYPE_PATH_LEIMDRIVEN_SWITCH})
        EXPECT_TRUE(cache->get_cache_type_loaded(kind)) << kind;
}

}  // namespace
