// The body in an archive segment: a full body (every element class and
// table) read back equal, parent references restored, a missing segment and
// a damaged file giving no body.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dygr_fitter_delay_info_body.h"
#include "dygr_test_support.h"
#include "vx_test_support.h"

using namespace dygrtest;

namespace {

using BODY = DYGR_FITTER_DELAY_INFO_BODY;

// A body with one element of each class and an entry in every table.
std::unique_ptr<BODY> full_body() {
    std::unique_ptr<BODY> b(new BODY());
    auto* c = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_CONSTANT, DEV_ELEMENT_LOCAL);
    // Just the S0 slot is filled here; settings without a value of their own are covered by the
    // reader's fallback to S0.
    c->set_average_linear_delays(ns(1, 2), S0);
    // A maximum length of 3 gives four wire-position delays, one more than the length, and the
    // read-back test counts them.
    c->set_maximum_length(3);
    c->add_fanout_effect_delay(DEV_ELEMENT_LAB_LINE, ns(0.1f, 0.2f));
    // The parent reference is an address in this process, so a body that is read back has to point
    // its elements at itself and not at this one.
    c->set_parent_fitter_delay_body_ptr(b.get());
    // The body takes the element over here, so the raw pointer is not deleted in this function.
    b->add_fitter_delay_element(c);

    auto* id = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_ID, DEV_ELEMENT_LAB_LINE)
                   ->cast_to_id_pattern();
    // The group has to exist before delays and gids can refer to it. Gid 7 joins before gid 3, so
    // the order of joining differs from the numeric order.
    int g = id->add_new_group_id();
    id->add_simple_delays(g, ns(3, 4), S0);
    id->add_gid_to_group_id(7, g);
    id->add_gid_to_group_id(3, g);
    id->set_parent_fitter_delay_body_ptr(b.get());
    b->add_fitter_delay_element(id);

    auto* rc = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_RC, DEV_ELEMENT_H3)
                   ->cast_to_rc_pattern();
    // The entry at 3.0 goes in before the one at 1.0 for the same length and driver; the read-back
    // test expects 1.0 first, so the list must come out in ascending order.
    rc->add_simple_delays(4, DEV_ROUTING_SWITCH_DUMMY, 3.0f, ns(3, 6), 2, S0, false);
    rc->add_simple_delays(4, DEV_ROUTING_SWITCH_DUMMY, 1.0f, ns(1, 2), 1, S0, false);
    rc->set_vec_of_wire_class_id({1, 2, -1});
    rc->set_parent_fitter_delay_body_ptr(b.get());
    b->add_fitter_delay_element(rc);

    BODY::SWITCH_PROPERTY prop;
    prop.delay_id[S0] = DYGR_DELAY_ID_PAIR(0, 1);
    prop.is_front_delay_lumped = true;
    b->add_switch_property(DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_LINE, prop);
    // Pair (9, 8) is added before (1, 2), so the list of gid pairs is not in sorted order and a
    // reader that sorted it would fail the comparison.
    b->add_gid_based_switch_property(9, 8, DYGR_DELAY_ID_PAIR(1, 0), S0);
    b->add_gid_based_switch_property(1, 2, DYGR_DELAY_ID_PAIR(1, 1), S0);
    // This entry has S1 and no S0, the reverse of the others. It shows that the fallback runs from
    // S1 to S0 and not back: S0 must still read as -1.
    b->add_rc_based_switch_property(1, 2, DYGR_DELAY_ID_PAIR(0, 0), S1);
    b->set_switch_delay_lookup({100, 250});
    b->set_elem_pair_switch_type_map({{{DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_LINE}, DYGR_SWITCH_SAMPLING_TYPE_GID}});
    b->set_refined_src_wire_class_id_map({{{1, 2}, 5}});
    b->set_refined_dest_wire_class_id_map({{{1, DEV_ROUTING_SWITCH_DUMMY}, 6}});
    b->set_wcid_to_rc_map({{1, 0.5f}, {2, 1.5f}});
    b->add_entry_to_wire_pos_delay_map(1, 2, ns(0.3f, 0.4f));
    b->set_leim_switch_adjustment_delay(3, ns(0.1f, 0.1f), S0);
    b->set_lab_output_mode_delta_delay(4, ns(0.2f, 0.2f), S1);
    // The setter takes the power setting last, while the getter in the read-back test takes it
    // before the final flag. Keep the two orders apart when changing either call.
    b->set_delay_scaling_factors(DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE_1, 1, true, false, {0.7f, 0.9f}, S0);
    DYGR_DELAY sample = ns(1, 1);
    b->add_scaling_factor_computation_data(DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE_0, S1, sample);
    // Without this flag write_data_to_pdb would report success and write no file.
    b->set_data_loaded(true);
    return b;
}

// Gives each test its own directory, named after the test, under the current directory, so tests
// that use the same file names do not touch each other's archives.
class DelayArchive : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::current_path() /
                ("dygr_archive_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that stopped before TearDown may have left files here, and a stale archive could
        // make a read succeed that should fail.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string path(const char* name) const { return (m_dir / name).string(); }
    std::filesystem::path m_dir;
};

// Writes the full body, reads it into a second one and compares table by table, partly with the
// literals of full_body and partly with the first body. A new member of the body needs a value in
// full_body and a check here.
TEST_F(DelayArchive, ABodyReadsBackEqual) {
    std::unique_ptr<BODY> a = full_body();
    ASSERT_TRUE(a->write_body_to_archive(path("m.ddb"), "normal_fdi"));
    std::unique_ptr<BODY> b(BODY::read_body_from_archive(path("m.ddb"), "normal_fdi"));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->is_data_loaded());

    EXPECT_EQ(b->get_vector_of_contained_elements(), a->get_vector_of_contained_elements());
    for (DEV_ELEMENT_ENUM t : a->get_vector_of_contained_elements()) {
        // The pattern decides which concrete element the reader must create; the casts further
        // down are used without a null check and rely on it.
        EXPECT_EQ(b->get_fitter_delay_element(t)->get_timing_pattern_type(),
                  a->get_fitter_delay_element(t)->get_timing_pattern_type());
        // Compared with b and not a: the reference must be set anew on reading.
        EXPECT_EQ(b->get_fitter_delay_element(t)->get_parent_fitter_delay_body_ptr(), b.get());
    }
    const auto* c = b->get_fitter_delay_element(DEV_ELEMENT_LOCAL);
    EXPECT_EQ(c->get_average_linear_delays(S0), ns(1, 2));
    EXPECT_EQ(c->get_wire_position_delays().size(), 4u);
    EXPECT_EQ(c->get_fanout_effect_delay_of_element(DEV_ELEMENT_LAB_LINE), ns(0.1f, 0.2f));
    const auto* id = b->get_fitter_delay_element(DEV_ELEMENT_LAB_LINE)->cast_to_id_pattern();
    // Gid 3 finds its group's delays, and S1 answers with the S0 value because S1 was not filled.
    EXPECT_EQ(id->get_simple_delays(3, S1), ns(3, 4));
    EXPECT_EQ(id->get_group_id_to_gid_mmap(), a->get_fitter_delay_element(DEV_ELEMENT_LAB_LINE)
                                                  ->cast_to_id_pattern()->get_group_id_to_gid_mmap());
    const auto* rc = b->get_fitter_delay_element(DEV_ELEMENT_H3)->cast_to_rc_pattern();
    const auto& list = rc->get_rc_to_delays_function(4, DEV_ROUTING_SWITCH_DUMMY);
    // Stops the test here on a wrong size, since the next lines index both entries.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].first, 1.0f);
    EXPECT_EQ(list[1].second.first, 2);
    EXPECT_EQ(*rc->get_vec_of_wire_class_id(), (std::vector<int16_t>{1, 2, -1}));
    EXPECT_TRUE(rc->is_length_used(4));
    EXPECT_TRUE(rc->is_driver_used(DEV_ROUTING_SWITCH_DUMMY));

    EXPECT_TRUE(b->get_switch_property(DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_LINE).is_front_delay_lumped);
    EXPECT_EQ(b->get_gid_based_switch_delay_list(), a->get_gid_based_switch_delay_list());
    // S0 was left empty for this pair, so its id must stay at -1 after reading instead of turning
    // into a valid id such as 0.
    EXPECT_EQ(b->get_rc_based_switch_property(1, 2, S0).rise_delay_id, -1);
    EXPECT_EQ(b->get_rc_based_switch_property(1, 2, S1).rise_delay_id, 0);
    EXPECT_EQ(b->get_switch_delay_lookup(), a->get_switch_delay_lookup());
    EXPECT_EQ(b->get_elem_pair_switch_type({DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_LINE}), DYGR_SWITCH_SAMPLING_TYPE_GID);
    EXPECT_EQ(b->get_refined_src_wire_class_id({1, 2}), 5);
    EXPECT_EQ(b->get_refined_dest_wire_class_id({1, DEV_ROUTING_SWITCH_DUMMY}), 6);
    EXPECT_EQ(b->get_wcid_to_rc_map(), a->get_wcid_to_rc_map());
    EXPECT_EQ(b->get_wire_pos_delay_map().at({1, 2}), ns(0.3f, 0.4f));
    // Port 3 was filled for S0 and is read through the fallback, while port 4 on the next line
    // holds a value for S1 itself.
    EXPECT_EQ(b->get_leim_switch_adjustment_delay(3, S1), ns(0.1f, 0.1f));
    EXPECT_EQ(b->get_lab_output_mode_delta_delay(4, S1), ns(0.2f, 0.2f));
    auto f = b->get_delay_scaling_factors(DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE_1, 1, true, S0, false);
    EXPECT_EQ(f, std::make_pair(0.7f, 0.9f));
    // Route type 0 received a sample but no factors, so reading must not make factors appear for
    // it.
    EXPECT_FALSE(b->has_delay_scaling_factors(DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE_0, 0, false, S0, true));
    EXPECT_EQ(b->get_scaling_factor_computation_data()[0][1].size(), 1u);
}

TEST_F(DelayArchive, AMissingSegmentOrADamagedFileGivesNoBody) {
    std::unique_ptr<BODY> a = full_body();
    ASSERT_TRUE(a->write_body_to_archive(path("m.ddb"), "normal_fdi"));
    // The file is intact here and just the segment name differs, which separates this case from
    // the absent file below.
    EXPECT_EQ(BODY::read_body_from_archive(path("m.ddb"), "fast_fdi"), nullptr);
    EXPECT_EQ(BODY::read_body_from_archive(path("absent.ddb"), "normal_fdi"), nullptr);

    const std::string bytes = vxtest::read_file(path("m.ddb"));
    // With more than 16 bytes, each of the three cuts below is shorter than the file.
    ASSERT_GT(bytes.size(), 16u);
    // Cuts at half, at one byte short and at 8 bytes. A file of 1000 bytes would be cut to 500,
    // 999 and 8, so a loss of the last byte alone must be noticed too.
    for (size_t cut : {bytes.size() / 2, bytes.size() - 1, size_t(8)}) {
        vxtest::write_file(path("cut.ddb"), bytes.substr(0, cut));
        EXPECT_EQ(BODY::read_body_from_archive(path("cut.ddb"), "normal_fdi"), nullptr) << cut;
    }
}

}  // namespace

namespace {

// A body with one ID element whose gids join their groups out of group
// order (as the builder adds them) and a gid of a high tag. The archive
// tests/data/dygr/gid_groups_fdi.ddb was written from it before the element
// held its gid tables in flat storage (std::unordered_map and
// std::multimap then).
const std::vector<std::pair<unsigned, int>> kGidGroups = {
    {40, 2}, {7, 0}, {12, 1}, {3, 0}, {0x40000005u, 2}, {9, 1}, {21, 0}, {1, 2}};

std::unique_ptr<BODY> grouped_body() {
    std::unique_ptr<BODY> b(new BODY());
    auto* id = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_ID, DEV_ELEMENT_LAB_LINE)
                   ->cast_to_id_pattern();
    // The groups must be numbered 0, 1 and 2 in this order, because kGidGroups names them by
    // number. Group 2 gets ns(3, 4).
    for (int g = 0; g < 3; ++g) id->add_simple_delays(id->add_new_group_id(), ns(1.0f + g, 2.0f + g), S0);
    // The order of the list ends up in the archive's bytes, so reordering kGidGroups would break
    // the comparison with the stored file.
    for (const auto& gg : kGidGroups) id->add_gid_to_group_id(gg.first, gg.second);
    id->set_parent_fitter_delay_body_ptr(b.get());
    b->add_fitter_delay_element(id);
    b->set_data_loaded(true);
    return b;
}

TEST_F(DelayArchive, GidTablesReadFromAnOlderArchiveAndWriteItsBytes) {
    const std::string fixture = std::string(VX_TEST_DATA_DIR) + "/dygr/gid_groups_fdi.ddb";
    std::unique_ptr<BODY> b(BODY::read_body_from_archive(fixture, "normal_fdi"));
    ASSERT_NE(b, nullptr);
    const auto* id = b->get_fitter_delay_element(DEV_ELEMENT_LAB_LINE)->cast_to_id_pattern();
    ASSERT_NE(id, nullptr);
    std::unordered_map<unsigned, int> by_gid;
    // A multimap keeps equal keys in the order of insertion, so the expected gids are 7, 3, 21 for
    // group 0, then 12, 9 for group 1, then 40, 0x40000005, 1 for group 2.
    std::multimap<int, unsigned> by_group;
    for (const auto& gg : kGidGroups) {
        by_gid[gg.first] = gg.second;
        by_group.emplace(gg.second, gg.first);
    }
    // Copied into an unordered_map because its equality ignores the order of iteration, which is
    // no part of what this table promises.
    const std::unordered_map<unsigned, int> read_by_gid(id->get_gid_to_group_id_map().begin(),
                                                        id->get_gid_to_group_id_map().end());
    EXPECT_EQ(read_by_gid, by_gid);
    // Copied into vectors so that the order of the entries is compared as well as their content.
    EXPECT_EQ((std::vector<std::pair<int, unsigned>>(id->get_group_id_to_gid_mmap().begin(),
                                                    id->get_group_id_to_gid_mmap().end())),
              (std::vector<std::pair<int, unsigned>>(by_group.begin(), by_group.end())));
    EXPECT_EQ(id->get_simple_delays(0x40000005u, S0), ns(3, 4));

    // The same body written now gives the older archive's bytes (layout
    // hashes, entry order and all).
    ASSERT_TRUE(grouped_body()->write_body_to_archive(path("now.ddb"), "normal_fdi"));
    // A plain truth check keeps a mismatch from printing two binary files into the test log.
    EXPECT_TRUE(vxtest::read_file(path("now.ddb")) == vxtest::read_file(fixture));
}

// A payload whose element table names one element type twice (the second
// entry's key changed to the first's) is refused: read, the first element
// would be dropped by its table and never freed.
TEST_F(DelayArchive, AnElementTableRepeatingATypeIsRefused) {
    std::unique_ptr<BODY> a = full_body();
    ASSERT_TRUE(a->write_body_to_archive(path("m.ddb"), "normal_fdi"));
    const std::string file = vxtest::read_file(path("m.ddb"));
    std::vector<unsigned char> payload = pdb_segment_payload(std::vector<unsigned char>(file.begin(), file.end()),
                                                             PDB_DDB_SEG_BASE::s_segment_info, "normal_fdi");
    // The table is the body's first member: per entry the type (the key),
    // then the element itself, whose own type follows three words on.
    auto word = [&](std::size_t at) {
        // memcpy is used because the scan below tries every byte offset, aligned or not. The
        // caller must leave four bytes after the offset.
        std::uint32_t w;
        std::memcpy(&w, &payload[at], 4);
        return w;
    };
    const std::vector<std::uint32_t> types = {DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_H3};
    std::vector<std::size_t> keys;
    // An entry is recognised by a known type that appears again 12 bytes on. The bound of 16
    // covers that second word, and the second hit must have another type than the first, so that
    // two different entries are found.
    for (std::size_t at = 0; at + 16 <= payload.size() && keys.size() < 2; ++at)
        if (std::find(types.begin(), types.end(), word(at)) != types.end() && word(at + 12) == word(at) &&
            (keys.empty() || word(at) != word(keys[0])))
            keys.push_back(at);
    ASSERT_EQ(keys.size(), 2u);
    // Just the table's key is overwritten; the type inside the second element, 12 bytes on, keeps
    // its old value.
    std::memcpy(&payload[keys[1]], &payload[keys[0]], 4);
    const std::vector<unsigned char> image =
        pdb_archive_image(PDB_DDB_SEG_BASE::s_segment_info, "normal_fdi", "ddb", payload, true);
    vxtest::write_file(path("twice.ddb"), std::string(image.begin(), image.end()));
    EXPECT_EQ(BODY::read_body_from_archive(path("twice.ddb"), "normal_fdi"), nullptr);
    // The same payload unchanged reads.
    const std::vector<unsigned char> intact = pdb_archive_image(
        PDB_DDB_SEG_BASE::s_segment_info, "normal_fdi", "ddb",
        pdb_segment_payload(std::vector<unsigned char>(file.begin(), file.end()),
                            PDB_DDB_SEG_BASE::s_segment_info, "normal_fdi"),
        true);
    vxtest::write_file(path("intact.ddb"), std::string(intact.begin(), intact.end()));
    // This is the control: unpacking and rebuilding alone gives a readable archive, so the refusal
    // above comes from the changed key.
    std::unique_ptr<BODY> b(BODY::read_body_from_archive(path("intact.ddb"), "normal_fdi"));
    EXPECT_NE(b, nullptr);
}

TEST_F(DelayArchive, WriteDataToPdbUsesTheSegmentTheLoaderReads) {
    EXPECT_EQ(BODY::fdi_segment_name(false), "normal_nominal_fdi");
    EXPECT_EQ(BODY::fdi_segment_name(true), "fast_nominal_fdi");

    BODY unloaded;
    // A body without loaded data counts as success but leaves no file, so a true result does not
    // prove that an archive exists.
    EXPECT_TRUE(unloaded.write_data_to_pdb(FIO_PATH(path("none.ddb"))));
    EXPECT_FALSE(std::filesystem::exists(path("none.ddb")));

    std::unique_ptr<BODY> a = full_body();
    ASSERT_TRUE(a->write_data_to_pdb(FIO_PATH(path("m.ddb"))));
    // The writer is given no segment name, so reading by the name for false shows which one it
    // chose.
    std::unique_ptr<BODY> b(BODY::read_body_from_archive(path("m.ddb"), BODY::fdi_segment_name(false)));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->get_vector_of_contained_elements(), a->get_vector_of_contained_elements());
    // The common ending of the segment names is not enough; the whole name must match.
    EXPECT_EQ(BODY::read_body_from_archive(path("m.ddb"), "_fdi"), nullptr);
}

}  // namespace
