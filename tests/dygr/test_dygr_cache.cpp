// The delay builder's cache classes: a cache with one object of every kind
// written to an archive and read back with the same classes and members,
// the path accessors, the downcasts and the container's bookkeeping.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "dygr_fdi_cache.h"
#include "dygr_test_support.h"
#include "pdb_root_file_sys.h"
#include "vx_test_support.h"

using namespace dygrtest;

namespace {

// Builds an n-bit vector with the listed positions set and the others left as the constructor made
// them. Positions count from 0 and must stay below n, so bits(33, {0, 32}) sets the first and the
// last bit.
VTL_BOOL_VECTOR bits(uint32_t n, std::initializer_list<uint32_t> set) {
    VTL_BOOL_VECTOR v(n);
    for (uint32_t i : set) v.set(i);
    return v;
}

// One object of every concrete kind, each with members off their defaults.
std::unique_ptr<DYGR_FDI_CACHE> full_cache() {
    // Each kind gets exactly one object, because the read-back test fetches them through only(),
    // which expects a list of size 1. A new cache kind needs an object here too, or that test
    // stops at its null check.
    std::unique_ptr<DYGR_FDI_CACHE> cache(new DYGR_FDI_CACHE());
    auto* prep = new DYGR_FDI_PREPARATION_DATA();
    // The -1 among the wire types shows whether the sign survives the archive.
    prep->set_wire_type({3, -1, 7});
    periphery_re_type_info info;
    info.re_type = DEV_ELEMENT_LOCAL;
    info.preferred_fanin_re_type = DEV_ELEMENT_H3;
    // This value is above 2147483647, so a reader that passed it through a signed or narrower
    // integer would not give it back unchanged.
    info.start_gid = 0xFFFFFFF0u;
    info.nelem = 12;
    info.is_sink = true;
    prep->set_periphery_re_type_info({info});
    // 33 bits need a second 32-bit word, and the bit set at 32 is the only one in it. A reader
    // that dropped the partly filled last word would lose that bit. The second row is a vector
    // with no bit set.
    prep->set_chip_conn_matrix({bits(33, {0, 32}), bits(1, {})});
    prep->set_periphery_conn_matrix({bits(5, {4})});
    prep->set_periphery_starting_points_set({9, 4000000000u});
    prep->set_use_route_block_interface_info(true);
    cache->add_object(prep);
    auto* graph = new DYGR_FDI_CONNECTIVITY_GRAPH();
    connection_lookup c;
    c.fanin = 4000000000u;
    c.fanout = 2;
    c.valid = true;
    // The first row holds two connections and the second none, so an empty inner list has to keep
    // its place: the reader must still find two rows.
    graph->set_connection_lookup({{c, c}, {}});
    graph->set_num_dead_nodes({0, 5});
    cache->add_object(graph);
    auto* all = new DYGR_FDI_RE_NODE_ALL_SAMPLING_DATA();
    // Key 0 appears twice on purpose. The member is a multimap, and the reader checks that
    // count(0) is still 2 rather than the entries being merged.
    all->set_group_id_to_gid_mmap({{0, 5}, {0, 3}, {1, 9}});
    all->set_num_group_ids(2);
    cache->add_object(all);
    auto* rcs = new DYGR_FDI_RE_NODE_RC_SAMPLING_DATA();
    rcs->set_vec_of_wire_class_id({1, -1, 40});
    wcid_details d;
    d.sampled_gid = 77;
    d.num_nodes = 3;
    d.re_type = DEV_ELEMENT_H3;
    rcs->set_wcid_details_map({{1, d}});
    cache->add_object(rcs);
    auto* per = new DYGR_FDI_PERIPHERY_SAMPLING_DATA();
    // 64 bits fill two 32-bit words exactly, with the last bit of the last word set, which is the
    // other boundary from the 33-bit row above.
    per->set_periphery_conn_matrix({bits(64, {63})});
    cache->add_object(per);
    auto* wc = new DYGR_FDI_WIRECLASS_SAMPLING_DATA();
    wc->set_refined_src_wire_class_id_map({{{1, 2}, 3}});
    // The key pairs a plain number with an enum value, and the reader looks the entry up again by
    // the same pair.
    wc->set_refined_dest_wire_class_id_map({{{1, DEV_ROUTING_SWITCH_DUMMY}, 4}});
    wc->set_wcid_to_re_map({{1, DEV_ELEMENT_LOCAL}});
    wc->set_wcid_switch_count({{{1, 2}, 8}});
    wc->set_wcid_switch_conn({{{1, 2}, {10, 11, 12}}});
    cache->add_object(wc);
    // Fills the part common to the path classes and returns the base pointer, so that a new path
    // can be handed to add_object in one expression. Members of a derived class have to be set
    // before the call, through the derived pointer, as with chr, wcs, in and out.
    auto path = [](DYGR_FDI_PATH* p, std::vector<uint32_t> gids, int idx) {
        p->set_path(gids);
        p->set_idx(idx);
        return p;
    };
    cache->add_object(path(new DYGR_FDI_PATH_RE_NODE_CONSTANT(), {1, 2}, 1));
    cache->add_object(path(new DYGR_FDI_PATH_RE_NODE_RC(), {3}, 0));
    // An empty path with index -1 selects no gid, and the reader expects DEV_ILLEGAL_GLOBAL_ID for
    // it.
    cache->add_object(path(new DYGR_FDI_PATH_RE_NODE_ALL(), {}, -1));
    auto* chr = new DYGR_FDI_PATH_CHARACTERISTIC_SWITCH();
    chr->set_success(true);
    cache->add_object(path(chr, {4, 5}, 0));
    cache->add_object(path(new DYGR_FDI_PATH_PERIPHERY_SWITCH(), {6}, 0));
    auto* wcs = new DYGR_FDI_PATH_WIRECLASS_SWITCH();
    wcs->set_from_wcid(3);
    // A negative id checks that the sign of this member is kept.
    wcs->set_to_wcid(-4);
    wcs->set_partial_wire({DEV_ELEMENT_H3, 2});
    wcs->set_sample_wc_based_switch(true);
    cache->add_object(path(wcs, {7, 8, 9}, 2));
    cache->add_object(path(new DYGR_FDI_PATH_LEIMDRIVEN_SWITCH(), {10}, 0));
    auto* in = new DYGR_FDI_PATH_LABINPUT_SWITCH();
    in->set_blk_type(DEV_ELEMENT_LAB_LINE);
    in->set_input_port_type(DB_INPUT_CASCADE_IN);
    cache->add_object(path(in, {11}, 0));
    auto* out = new DYGR_FDI_PATH_LABOUTPUT_SWITCH();
    // The block type and the input port type stay unset here, so the reader can check that their
    // defaults of -1 are archived as well.
    out->set_output_port_type(DB_OUTPUT_READ_DATA);
    cache->add_object(path(out, {12, 13}, 1));
    // Marks the even kinds 0, 2, up to 14 and leaves the odd ones unmarked. The alternating
    // pattern would reveal bits that were shifted or all set alike on reading.
    for (int k = 0; k < NUM_DYGR_FDI_CACHE_TYPES; k += 2) cache->set_cache_type_loaded(static_cast<DYGR_FDI_CACHE_TYPE_ENUM>(k));
    return cache;
}

// Returns the first object of a kind and records a failure unless there is exactly one. The
// expectation does not stop the test, so an empty list gives null instead of an index past the
// end, and the caller has to check.
const DYGR_FDI_CACHE_OBJECT* only(const DYGR_FDI_CACHE& cache, DYGR_FDI_CACHE_TYPE_ENUM kind) {
    const auto& list = cache.get_objects(kind);
    EXPECT_EQ(list.size(), 1u) << kind;
    return list.empty() ? nullptr : list[0];
}

// The loop first proves that each kind has an object of its own type. The later lines rely on that
// when they dereference the result of only() without another check.
TEST(FdiCache, EveryKindReadsBackAsItsOwnClassWithItsMembers) {
    devtest::SCRATCH_DIR dir("dygr_cache");
    const std::string file = dir.path() + "/ddb_cache";
    std::unique_ptr<DYGR_FDI_CACHE> written = full_cache();
    // The writer and the reader must name the same segment suffix, "_fdi_cache", for the cache to
    // be found again.
    ASSERT_TRUE(pdb_write_root_file(file, written.get(), 7, CLW_COMPRESSION_ZLIB, "_fdi_cache"));
    std::unique_ptr<DYGR_FDI_CACHE> read(pdb_read_root_file<DYGR_FDI_CACHE>(file, "DYGR_FDI", "_fdi_cache"));
    ASSERT_NE(read, nullptr);
    for (int k = 0; k < NUM_DYGR_FDI_CACHE_TYPES; ++k) {
        const auto kind = static_cast<DYGR_FDI_CACHE_TYPE_ENUM>(k);
        EXPECT_EQ(read->get_cache_type_loaded(kind), k % 2 == 0) << k;
        const DYGR_FDI_CACHE_OBJECT* o = only(*read, kind);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->get_cache_type(), kind);
        // Kinds 2 to 10 are the nine path classes. Kinds 0, 1 and 11 to 14 hold other data, for
        // which cast_to_path must give null.
        EXPECT_EQ(o->cast_to_path() != nullptr, k >= 2 && k <= 10) << k;
    }
    const auto* prep = only(*read, DYGR_FDI_CACHE_TYPE_PREPARATION_DATA)->cast_to_preparation_data();
    EXPECT_EQ(prep->get_wire_type(), (std::vector<int32_t>{3, -1, 7}));
    ASSERT_EQ(prep->get_periphery_re_type_info().size(), 1u);
    EXPECT_EQ(prep->get_periphery_re_type_info()[0].start_gid, 0xFFFFFFF0u);
    EXPECT_EQ(prep->get_periphery_re_type_info()[0].preferred_fanin_re_type, DEV_ELEMENT_H3);
    EXPECT_TRUE(prep->get_periphery_re_type_info()[0].is_sink);
    ASSERT_EQ(prep->get_chip_conn_matrix().size(), 2u);
    EXPECT_EQ(prep->get_chip_conn_matrix()[0].size(), 33u);
    EXPECT_EQ(prep->get_chip_conn_matrix()[0].get_word_count(), 2u);
    EXPECT_TRUE(prep->get_chip_conn_matrix()[0].test(32));
    EXPECT_EQ(prep->get_periphery_starting_points_set(), (std::set<uint32_t>{9, 4000000000u}));
    EXPECT_TRUE(prep->get_use_route_block_interface_info());
    const auto* graph = only(*read, DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH)->cast_to_connectivity_graph();
    ASSERT_EQ(graph->get_connection_lookup().size(), 2u);
    EXPECT_EQ(graph->get_connection_lookup()[0][1].fanin, 4000000000u);
    EXPECT_TRUE(graph->get_connection_lookup()[0][1].valid);
    const auto* all = only(*read, DYGR_FDI_CACHE_TYPE_RE_NODE_ALL_SAMPLING_DATA)->cast_to_re_node_all_sampling_data();
    EXPECT_EQ(all->get_group_id_to_gid_mmap().count(0), 2u);
    EXPECT_EQ(all->get_num_group_ids(), 2u);
    const auto* rcs = only(*read, DYGR_FDI_CACHE_TYPE_RE_NODE_RC_SAMPLING_DATA)->cast_to_re_node_rc_sampling_data();
    EXPECT_EQ(rcs->get_vec_of_wire_class_id(), (std::vector<int16_t>{1, -1, 40}));
    EXPECT_EQ(rcs->get_wcid_details_map().at(1).sampled_gid, 77u);
    const auto* wc = only(*read, DYGR_FDI_CACHE_TYPE_WIRECLASS_SAMPLING_DATA)->cast_to_wireclass_sampling_data();
    EXPECT_EQ(wc->get_wcid_switch_conn().at({1, 2}), (std::vector<uint32_t>{10, 11, 12}));
    EXPECT_EQ(wc->get_refined_dest_wire_class_id_map().at({1, DEV_ROUTING_SWITCH_DUMMY}), 4);
    const auto* wcs = only(*read, DYGR_FDI_CACHE_TYPE_PATH_WIRECLASS_SWITCH)->cast_to_path()->cast_to_wireclass_switch();
    ASSERT_NE(wcs, nullptr);
    EXPECT_EQ(wcs->get_to_wcid(), -4);
    EXPECT_EQ(wcs->get_partial_wire(), (DYGR_FDI_PATH_WIRECLASS_SWITCH::PARTIAL_WIRE{DEV_ELEMENT_H3, 2}));
    EXPECT_TRUE(wcs->get_sample_wc_based_switch());
    // The path is {7, 8, 9} with index 2, so the selected gid is 9.
    EXPECT_EQ(wcs->get_path_gid(), 9u);
    const auto* out = only(*read, DYGR_FDI_CACHE_TYPE_PATH_LABOUTPUT_SWITCH)->cast_to_path()->cast_to_laboutput_switch();
    EXPECT_EQ(out->get_output_port_type(), DB_OUTPUT_READ_DATA);
    EXPECT_EQ(out->get_blk_type(), static_cast<DEV_ELEMENT_ENUM>(-1));
    EXPECT_EQ(out->get_input_port_type(), static_cast<DB_INPUT_PORT_TYPE>(-1));
    EXPECT_TRUE(only(*read, DYGR_FDI_CACHE_TYPE_PATH_CHARACTERISTIC_SWITCH)->cast_to_path()
                    ->cast_to_characteristic_switch()->get_success());
    EXPECT_EQ(only(*read, DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_ALL)->cast_to_path()->get_path_gid(), DEV_ILLEGAL_GLOBAL_ID);
}

TEST(FdiCache, ADamagedSegmentGivesNoCache) {
    devtest::SCRATCH_DIR dir("dygr_cache_bad");
    const std::string file = dir.path() + "/ddb_cache";
    std::unique_ptr<DYGR_FDI_CACHE> written = full_cache();
    ASSERT_TRUE(pdb_write_root_file(file, written.get(), 0, CLW_COMPRESSION_ZLIB, "_fdi_cache"));
    std::string bytes = vxtest::read_file(file);
    // One cut loses half of the archive and the other just its last three bytes. Each is taken
    // from the bytes read before the loop, so the second does not build on the first. The reader
    // must answer with null in both cases, not with a partly filled cache.
    for (std::size_t cut : {bytes.size() / 2, bytes.size() - 3}) {
        vxtest::write_file(file, bytes.substr(0, cut));
        EXPECT_EQ(pdb_read_root_file<DYGR_FDI_CACHE>(file, "DYGR_FDI", "_fdi_cache"), nullptr) << cut;
    }
}

TEST(FdiCache, PathAccessorsCastsAndANewCache) {
    DYGR_FDI_PATH_LEIMDRIVEN_SWITCH leim;
    EXPECT_TRUE(leim.get_path().empty());
    EXPECT_EQ(leim.get_idx(), -1);
    EXPECT_EQ(leim.get_path_gid(), DEV_ILLEGAL_GLOBAL_ID);
    leim.set_path({5, 6, 7});
    leim.set_idx(0);
    EXPECT_EQ(leim.get_path_gid(), 5u);
    leim.set_idx(2);
    EXPECT_EQ(leim.get_path_gid(), 7u);
    // The index is kept in a signed 16-bit member: 70000 - 65536 = 4464. That is far past the
    // three gids of the path, so the accessor returns the illegal gid instead of reading out of
    // range.
    leim.set_idx(70000);
    EXPECT_EQ(leim.get_idx(), 4464);
    EXPECT_EQ(leim.get_path_gid(), DEV_ILLEGAL_GLOBAL_ID);  // outside the path
    leim.set_idx(-1);
    EXPECT_EQ(leim.get_idx(), -1);
    // A cast to a sibling class gives null, while the cast to the object's own class gives the
    // same address.
    EXPECT_EQ(leim.cast_to_wireclass_switch(), nullptr);
    EXPECT_EQ(leim.cast_to_leimdriven_switch(), &leim);
    DYGR_FDI_PREPARATION_DATA prep;
    EXPECT_EQ(prep.cast_to_path(), nullptr);
    EXPECT_EQ(prep.cast_to_preparation_data(), &prep);
    DYGR_FDI_PATH_LABINPUT_SWITCH in;
    EXPECT_EQ(in.get_blk_type(), static_cast<DEV_ELEMENT_ENUM>(-1));
    EXPECT_EQ(in.get_input_port_type(), static_cast<DB_INPUT_PORT_TYPE>(-1));

    DYGR_FDI_CACHE cache;
    EXPECT_FALSE(cache.is_data_loaded());
    for (int k = 0; k < NUM_DYGR_FDI_CACHE_TYPES; ++k) {
        EXPECT_FALSE(cache.get_cache_type_loaded(static_cast<DYGR_FDI_CACHE_TYPE_ENUM>(k)));
        EXPECT_TRUE(cache.get_objects(static_cast<DYGR_FDI_CACHE_TYPE_ENUM>(k)).empty());
    }
    EXPECT_EQ(cache.get_object_type_string(DYGR_FDI_CACHE_TYPE_WIRECLASS_SAMPLING_DATA),
              "DYGR_FDI_CACHE_TYPE_WIRECLASS_SAMPLING_DATA");
    // A single completed kind is enough for the whole cache to count as loaded.
    cache.set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_RC);
    EXPECT_TRUE(cache.is_data_loaded());
    EXPECT_EQ(internal_error_of([&] { cache.add_object(nullptr); }), "object != 0");
    // 15 is NUM_DYGR_FDI_CACHE_TYPES, one past the last kind, so it is the smallest value the
    // range check must reject.
    EXPECT_EQ(internal_error_of([&] { cache.get_objects(static_cast<DYGR_FDI_CACHE_TYPE_ENUM>(15)); }),
              "cache_type >= 0 && cache_type < NUM_DYGR_FDI_CACHE_TYPES");
}

TEST(FdiCache, TheStubsNameTheirClass) {
    DYGR_FDI_PATH_RE_NODE_RC p;
    // The call must raise an internal error before it uses its arguments, which is why null
    // pointers will do here. The message has to carry the name of the concrete class, not that of
    // a base.
    EXPECT_EQ(internal_error_of([&] { p.is_auto_match_pdb_xfr(nullptr, nullptr); }),
              "Auto-generation of DYGR_FDI_PATH_RE_NODE_RC::is_auto_match_pdb_xfr is not enabled");
    DYGR_FDI_CACHE cache;
    EXPECT_EQ(internal_error_of([&] { cache.is_auto_match_pdb_xfr(nullptr, nullptr); }),
              "Auto-generation of DYGR_FDI_CACHE::is_auto_match_pdb_xfr is not enabled");
    // The two path classes must differ in hash, so that the hash can tell one class from the
    // other.
    EXPECT_NE(DYGR_FDI_PATH_RE_NODE_RC().pdb_class_body_hash(), DYGR_FDI_PATH_RE_NODE_CONSTANT().pdb_class_body_hash());
}

}  // namespace
