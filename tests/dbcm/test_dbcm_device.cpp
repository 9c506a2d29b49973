// The block-configuration device: intents, instances and their paths,
// flattened companions, coordinates and UIDs, ports and the RPI-mux map.
#include <gtest/gtest.h>

#include <ostream>

#include <memory>

#include "dbcm_test_support.h"

namespace {

using dbcmtest::internal_error_of;

// A device with top-level instances a (lab), le0 (le) and m (ram).
class DeviceTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for every test, so what one test adds to the device
    // is not seen by the next. A fatal failure here keeps the test body from running, so the
    // bodies can rely on all three instances being present.
    void SetUp() override {
        device = dbcmtest::make_device();
        ASSERT_TRUE(device->add_bcm_intent_instance(BCM_SYMBOL("lab"), BCM_SYMBOL("a")));
        ASSERT_TRUE(device->add_bcm_intent_instance(BCM_SYMBOL("le"), BCM_SYMBOL("le0")));
        ASSERT_TRUE(device->add_bcm_intent_instance(BCM_SYMBOL("ram"), BCM_SYMBOL("m")));
        device->finalize_block();
    }
    // The result is null for text that names nothing, such as "x/le0", so callers that need a real
    // node must pass a path from the tree built in SetUp.
    BCM_HPATH* node(const char* text) const { return device->get_path(text); }
    std::unique_ptr<DBCM_DEVICE> device;
};

// The using declarations give the two members public access, which lets a test call the creation
// step a second time and compare the top block by pointer.
struct OPEN_DEVICE : DBCM_DEVICE {
    using DBCM_DEVICE::create_top_block;
    using DBCM_DEVICE::get_top_block;
};

TEST(Device, ANewDeviceHasItsTopBlockAndNoIntents) {
    OPEN_DEVICE d;
    EXPECT_TRUE(d.get_part().is_null());
    ASSERT_NE(d.get_top_block(), nullptr);
    EXPECT_EQ(d.get_top_block()->get_name(), "fpga");
    EXPECT_EQ(d.get_block("fpga"), d.get_top_block());
    EXPECT_EQ(d.get_ihc_factory_manager()->get_top_block(), d.get_top_block());
    EXPECT_EQ(d.num_intents(), 0u);
    EXPECT_TRUE(d.intent_begin().is_end());
    // Construction has already made the top block, so another call trips the check that none
    // exists yet.
    EXPECT_EQ(internal_error_of([&] { d.create_top_block(); }), "m_top_block == NULL");
    // An unknown block name is answered with null here, whereas adding an instance of an unknown
    // type is an internal error.
    EXPECT_EQ(d.create_intent(BCM_SYMBOL("nosuchblock")), nullptr);
    EXPECT_STREQ(DBCM_DEVICE("named").get_part().cname(), "named");
}

// Creating one intent also creates the intents of the blocks below it. Blocks of the same type
// share a single intent, so the number of children can exceed the number of new intents.
TEST(Device, IntentsOfSubBlocksOfOneTypeAreMadeOnce) {
    DBCM_DEVICE d("sample");
    ASSERT_TRUE(d.load_ihc_file(dbcmtest::fixture("pair").c_str()));
    EXPECT_FALSE(d.load_ihc_file("dbcm_out/no_such_file.ddb"));
    DBCM_INTENT* pair = d.create_intent(BCM_SYMBOL("pair"));
    ASSERT_NE(pair, nullptr);
    // The two intents are pair and cell. As pair has two children, both of them must refer to the
    // one cell intent.
    EXPECT_EQ(d.num_intents(), 2u);
    EXPECT_EQ(pair->get_number_of_children(), 2u);
    EXPECT_EQ(pair->get_child(VSYM("x")), d.get_intent(BCM_SYMBOL("cell")));
    // get_or_create_intent hands back the existing object, while create_intent treats a name that
    // is already taken as an internal error.
    EXPECT_EQ(d.get_or_create_intent(BCM_SYMBOL("pair")), pair);
    EXPECT_EQ(internal_error_of([&] { d.create_intent(BCM_SYMBOL("pair")); }), "Intent 'pair' already exists");
    EXPECT_TRUE(d.top_level_intent_begin().is_end()) << "create_intent makes no top-level intent";
}

// An instance is added together with everything its intent holds. The lab instance brings five
// entries (itself, two le and a lut in each), the le instance two and the ram instance one, which
// makes 8.
TEST_F(DeviceTest, InstancesFollowTheIntentTree) {
    // a, a/le0, a/le0/lut, a/le1, a/le1/lut, le0, le0/lut, m.
    EXPECT_EQ(device->num_intent_instances(), 8u);
    DBCM_INTENT_INSTANCE* lut = device->get_intent_instance(node("a/le1/lut"));
    EXPECT_STREQ(lut->get_name().cname(), "lut");
    EXPECT_STREQ(lut->get_type().cname(), "lut");
    EXPECT_EQ(lut->get_path(), node("a/le1/lut"));
    EXPECT_TRUE(device->intent_instance_exists(BCM_SYMBOL("a")));
    // The lookup by name covers top-level instances only: a/le1 exists, but le1 is not a name at
    // the top.
    EXPECT_FALSE(device->intent_instance_exists(BCM_SYMBOL("le1")));
    std::size_t top_level = 0;
    for (auto it = device->top_level_intent_instance_begin(); !it.is_end(); ++it) ++top_level;
    EXPECT_EQ(top_level, 3u);
    // The top block holds a sub-block per top-level instance.
    EXPECT_EQ(device->get_block("fpga")->num_sub_blocks(), 3u);
    EXPECT_EQ(internal_error_of([&] { device->add_bcm_intent_instance(BCM_SYMBOL("ram"), BCM_SYMBOL("m")); }),
              "Cannot add two instances with the same name");
    EXPECT_EQ(internal_error_of([&] { device->add_bcm_intent_instance(BCM_SYMBOL("nosuch"), BCM_SYMBOL("n")); }),
              "intent != NULL");
    // A path object with no elements prints as nothing, so the message ends after its trailing
    // space.
    BCM_HPATH lonely;
    EXPECT_EQ(internal_error_of([&] { device->get_intent_instance(&lonely); }), "Could not get intent instance ");
    // add_element makes a path node without making an instance. The lookup therefore gets a usable
    // path, and can print it, but finds no instance for it.
    EXPECT_EQ(internal_error_of([&] { device->get_intent_instance(node("a")->add_element(VSYM("zz"))); }),
              "Could not get intent instance a/zz");
    EXPECT_EQ(internal_error_of([&] { DBCM_INTENT_INSTANCE(nullptr, device->get_intent(BCM_SYMBOL("lab"))); }),
              "path != NULL");
    EXPECT_EQ(internal_error_of([&] { DBCM_INTENT_INSTANCE(node("a"), nullptr); }), "intent != NULL");
}

// The companion is tied to its type by name alone: the block is called like the type with
// "~flattened" appended. From then on, adding an instance of ram also makes a flattened instance
// under the same path node.
TEST_F(DeviceTest, AFlattenedCompanionGivesAFlattenedInstance) {
    ASSERT_NE(device->create_block("ram~flattened"), nullptr);
    DBCM_INTENT* flat = device->create_intent(BCM_SYMBOL("ram~flattened"));
    EXPECT_EQ(device->get_flattened_intent(BCM_SYMBOL("ram")), flat);
    EXPECT_TRUE(device->flattened_intent_exists(BCM_SYMBOL("ram")));
    EXPECT_FALSE(device->flattened_intent_exists(BCM_SYMBOL("lab")));
    // The companion has to exist before the instance is added. Instance m came from SetUp, ahead
    // of the companion, so it has no flattened counterpart, and only m2 is counted below.
    ASSERT_TRUE(device->add_bcm_intent_instance(BCM_SYMBOL("ram"), BCM_SYMBOL("m2")));
    EXPECT_EQ(device->num_flattened_intent_instances(), 1u);
    // The lookup works from the path here, with null passed for the intent.
    DBCM_INTENT_INSTANCE* f = device->get_flattened_intent_instance(node("m2"), nullptr);
    EXPECT_EQ(f->get_intent(), flat);
    EXPECT_EQ(f->get_path(), device->get_intent_instance(node("m2"))->get_path());
    EXPECT_EQ(internal_error_of([&] { device->get_flattened_intent_instance(node("m"), flat); }),
              "it != m_flattened_bcm_intent_instance_map.end()");
    // Adding m2 has already filled the entry for this path, and a path can hold just one flattened
    // instance.
    EXPECT_EQ(internal_error_of([&] { device->create_flattened_intent_instance(node("m2"), flat); }),
              "m_flattened_bcm_intent_instance_map.find(hpath) == m_flattened_bcm_intent_instance_map.end()");
}

struct PATH_CASE {
    const char* text;
    const char* node;  // path text of the node found, or null
};
// GoogleTest finds this overload by argument type and uses it to print a failing case by its path
// text, not as raw bytes.
void PrintTo(const PATH_CASE& c, std::ostream* os) { *os << "\"" << c.text << "\""; }
class DevicePaths : public DeviceTest, public ::testing::WithParamInterface<PATH_CASE> {};

// Checks that the two overloads of get_path return the same node pointer, and that is_legal_path
// is true exactly when a node is found.
TEST_P(DevicePaths, GetPathAndIsLegalPathAgree) {
    const PATH_CASE c = GetParam();
    BCM_HPATH* n = device->get_path(c.text);
    EXPECT_EQ(device->get_path(std::string(c.text)), n);
    if (c.node) {
        // The assertion must be fatal, as the next line dereferences the node.
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->get_path("/", false), c.node);
    } else {
        EXPECT_EQ(n, nullptr);
    }
    EXPECT_EQ(device->is_legal_path(c.text), c.node != nullptr);
}
// Empty elements are skipped: "a//le0" is read as a, then le0, and a slash at either end changes
// nothing. Text with no elements at all, "" or "/", finds no node. "le0/le0" fails because the
// top-level le0 holds only a lut.
INSTANTIATE_TEST_SUITE_P(Cases, DevicePaths,
                         ::testing::Values(PATH_CASE{"a/le0", "a/le0"}, PATH_CASE{"a/le1/lut", "a/le1/lut"},
                                           PATH_CASE{"x/le0", nullptr}, PATH_CASE{"a/x/lut", nullptr},
                                           PATH_CASE{"", nullptr}, PATH_CASE{"/", nullptr},
                                           PATH_CASE{"a//le0", "a/le0"}, PATH_CASE{"/a", "a"},
                                           PATH_CASE{"a/", "a"}, PATH_CASE{"le0", "le0"},
                                           PATH_CASE{"le0/le0", nullptr}),
                         vxtest::CASE_INDEX_NAME());

// The mapping works in two directions: from a coordinate to an instance, and from a UID to a
// coordinate. A coordinate belongs to one UID, but a UID may be given several coordinates.
TEST_F(DeviceTest, UidsAndCoordinates) {
    ASSERT_TRUE(device->add_uid_mapping(BCM_SYMBOL("a"), 3, 4, 0));
    DBCM_INTENT_INSTANCE* a = device->get_intent_instance(node("a"));
    EXPECT_EQ(device->get_instance(3, 4, 0), a);
    // The fourth value takes no part in the lookup: 9 here and -1 below both reach the instance
    // mapped at (3,4,0).
    EXPECT_EQ(device->get_instance(DBCM_COORDINATE(3, 4, 0, 9)), a);
    EXPECT_TRUE(device->instance_exists(DBCM_COORDINATE(3, 4, 0, -1)));
    EXPECT_FALSE(device->instance_exists(3, 4, 1));
    EXPECT_EQ(device->get_uid_mapping(BCM_SYMBOL("a")), GEN_COORD(3, 4, 0, 0));
    // The coordinate is already held by a, yet the message names m, the UID that was being added.
    EXPECT_EQ(internal_error_of([&] { device->add_uid_mapping(BCM_SYMBOL("m"), 3, 4, 0); }),
              "Mapping already exists for m");
    // A second coordinate of one UID: the instance is found at both, the UID keeps its first.
    ASSERT_TRUE(device->add_uid_mapping(BCM_SYMBOL("a"), 3, 5, 0));
    EXPECT_EQ(device->get_instance(3, 5, 0), a);
    EXPECT_EQ(device->get_uid_mapping(BCM_SYMBOL("a")), GEN_COORD(3, 4, 0, 0));
    // An x of 5000 lies above the limit of 4095 that packing a coordinate into a key allows. A
    // negative x is refused with the same text, so even an existence query needs coordinates
    // within range.
    EXPECT_EQ(internal_error_of([&] { device->instance_exists(5000, 0, 0); }), "X coordinate is too large");
    EXPECT_EQ(internal_error_of([&] { device->instance_exists(-3, 0, 0); }), "X coordinate is too large");
    EXPECT_EQ(internal_error_of([&] { device->get_instance(1, 1, 1); }), "Could not find intent instance at (1,1,1)");
    EXPECT_EQ(internal_error_of([&] { device->get_uid_mapping(BCM_SYMBOL("m")); }), "Could not find coordinates for m");
    EXPECT_EQ(internal_error_of([&] { device->add_uid_mapping(BCM_SYMBOL("nobody"), 9, 9, 0); }),
              "UID nobody is not a top-level instance");
    EXPECT_FALSE(device->instance_exists(9, 9, 0)) << "a refused mapping leaves nothing";
}

// Follows a port from path and name to its id, and from the id back to name, path and full text.
TEST_F(DeviceTest, PortsByPathAndId) {
    BCM_HPATH* le0 = node("a/le0");
    ASSERT_TRUE(device->port_exists(le0, BCM_SYMBOL("clk")));
    EXPECT_FALSE(device->port_exists(le0, BCM_SYMBOL("q0")));
    // A null path is a plain "no" for port_exists, but an internal error for get_port_id at the
    // end of this test.
    EXPECT_FALSE(device->port_exists(nullptr, BCM_SYMBOL("clk")));
    const VGL::UID32 id = device->get_port_id(le0, BCM_SYMBOL("clk"));
    ASSERT_TRUE(id.is_valid());
    EXPECT_EQ(device->get_port_name(id), "clk");
    EXPECT_EQ(device->get_port_path(id), le0);
    std::string full;
    device->load_full_path(id, full);
    EXPECT_EQ(full, "a/le0/clk");
    const VGL::UID32 lut_f = device->get_port_id(node("le0/lut"), BCM_SYMBOL("f"));
    // The string still holds "a/le0/clk" from the call above. The call replaces that text and does
    // not append to it.
    device->load_full_path(lut_f, full);
    EXPECT_EQ(full, "le0/lut/f");
    // With a depth of 1 the id is measured from the first path element, le0. The expected number
    // is the distance between the id of f on the lut and the id of port a on le0.
    EXPECT_EQ(device->get_unique_id_relative_to_subpath(lut_f, 1),
              static_cast<int>(lut_f.m_val - device->get_port_id(node("le0"), BCM_SYMBOL("a")).m_val));
    // The second argument is an intent name, so the question is about the type and not about one
    // instance: q1 is a port of lab itself, while f belongs to blocks further down.
    EXPECT_TRUE(device->is_top_level_port(BCM_SYMBOL("q1"), BCM_SYMBOL("lab")));
    EXPECT_FALSE(device->is_top_level_port(BCM_SYMBOL("f"), BCM_SYMBOL("lab")));
    EXPECT_EQ(internal_error_of([&] { device->is_top_level_port(BCM_SYMBOL("f"), BCM_SYMBOL("nosuch")); }),
              "bcm_intent != NULL");
    // An id that belongs to no port yields a path name without the leading "fpga/", and the prefix
    // check stops it there.
    EXPECT_EQ(internal_error_of([&] { device->get_port_path(VGL::UID32(999999)); }),
              "strncmp(port_path_name.c_str(), \"fpga/\", PREFIX_LENGTH) == 0");
    EXPECT_EQ(internal_error_of([&] { device->get_port_id(nullptr, BCM_SYMBOL("a")); }), "path != NULL");
}

// A port on the top block has the full name "fpga/we". With the prefix removed no instance part is
// left, only "we". The ram instance is given that same name so that the lookup has a node to find.
TEST(DevicePorts, APortOfTheTopBlockIsLookedUpByItsName) {
    DBCM_DEVICE d("sample");
    ASSERT_TRUE(d.load_ihc_file(dbcmtest::fixture("ram").c_str()));
    d.get_or_create_intent(BCM_SYMBOL("ram"));
    d.get_block("fpga")->add_port("we", IHC_PORT_TYPE_INPUT);
    d.add_bcm_intent_instance(BCM_SYMBOL("ram"), BCM_SYMBOL("we"));
    d.finalize_block();
    const VGL::UID32 top_port = d.get_block("fpga")->get_port_id_by_path("", "we", nullptr);
    EXPECT_EQ(d.get_port_path(top_port), d.get_path("we")) << "\"fpga/we\" looks up \"we\" as a path";
}

struct MUX_CASE {
    const char* text;
    const char* mux;
    const char* signal;
};
void PrintTo(const MUX_CASE& c, std::ostream* os) { *os << "\"" << c.text << "\""; }
class MuxSplit : public ::testing::TestWithParam<MUX_CASE> {};

// The text is stored first under "earlier" and then again for the same id, so the test also shows
// that a later mapping replaces the one before it.
TEST_P(MuxSplit, SplitsAtTheFirstColon) {
    DBCM_DEVICE d;
    d.add_port_to_rpi_mux_mapping(VGL::UID32(5), "earlier");
    d.add_port_to_rpi_mux_mapping(VGL::UID32(5), GetParam().text);
    std::string mux, signal;
    d.get_rpi_mux_and_signal_name(VGL::UID32(5), mux, signal);
    EXPECT_EQ(mux, GetParam().mux);
    EXPECT_EQ(signal, GetParam().signal);
}
// Only the first colon separates: "A:B:C" gives A and "B:C". Without a colon the whole text serves
// as both names. A colon at either end leaves that side empty, which is accepted.
INSTANTIATE_TEST_SUITE_P(Cases, MuxSplit,
                         ::testing::Values(MUX_CASE{"M1:S2", "M1", "S2"}, MUX_CASE{"M", "M", "M"},
                                           MUX_CASE{"A:B:C", "A", "B:C"}, MUX_CASE{":S", "", "S"},
                                           MUX_CASE{"M:", "M", ""}),
                         vxtest::CASE_INDEX_NAME());

// An empty text counts as an entry, so has_rpi_mux answers true for it. The error appears only
// when the names are asked for.
TEST(MuxMap, MissingAndEmptyEntriesAreInternalErrors) {
    DBCM_DEVICE d;
    std::string mux, signal;
    EXPECT_FALSE(d.has_rpi_mux(VGL::UID32(1)));
    EXPECT_EQ(internal_error_of([&] { d.get_rpi_mux_and_signal_name(VGL::UID32(1), mux, signal); }),
              "port does not have RPI mux");
    d.add_port_to_rpi_mux_mapping(VGL::UID32(1), "");
    EXPECT_TRUE(d.has_rpi_mux(VGL::UID32(1)));
    EXPECT_EQ(internal_error_of([&] { d.get_rpi_mux_and_signal_name(VGL::UID32(1), mux, signal); }), "! path.empty()");
}

struct RPI_FILE_CASE {
    const char* file;
    // The expected return value of the load, which is false if the file cannot be opened or if the
    // map is still empty afterwards.
    bool answer;
    std::vector<std::pair<const char*, const char*>> entries;  // port path below fpga, mux text
};
void PrintTo(const RPI_FILE_CASE& c, std::ostream* os) { *os << c.file; }
class RpiMuxFile : public DeviceTest, public ::testing::WithParamInterface<RPI_FILE_CASE> {};

// Reads a file into the map, then turns every port id back into its path, so that the cases can be
// written as text and do not depend on id values.
TEST_P(RpiMuxFile, ReadsTheRecordsThatNameAPort) {
    const RPI_FILE_CASE& c = GetParam();
    EXPECT_EQ(device->create_port_to_rpi_mux_mapping(dbcmtest::data(c.file).c_str()), c.answer);
    std::vector<std::pair<std::string, std::string>> got;
    for (auto it = device->port_to_rpi_map_begin(); it != device->port_to_rpi_map_end(); ++it) {
        std::string path;
        device->load_full_path(it->first, path);
        got.emplace_back(path, it->second);
    }
    std::vector<std::pair<std::string, std::string>> want;
    for (const auto& e : c.entries) want.emplace_back(e.first, e.second);
    // Both lists are sorted because the map is walked in its own order, not in the order in which
    // a case lists its entries.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}
// Records for unknown ports add nothing. A mux text without a colon, like "MUX_C", is kept as it
// stands, since splitting happens only on a later query.
INSTANTIATE_TEST_SUITE_P(
    Cases, RpiMuxFile,
    ::testing::Values(
        RPI_FILE_CASE{"rpi_mux_no_final_lf.txt", true,
                      {{"a/le0/a", "MUX_A:SIG_A"}, {"a/le1/lut/b", "MUX_B:SIG_B"}, {"a/clk", "MUX_C:SIG_C"}}},
        RPI_FILE_CASE{"rpi_mux_absent_ports.txt", false, {}},
        RPI_FILE_CASE{"rpi_mux_mixed_lines.txt", true, {{"a/le0/b", "MUX_B:SIG_B"}, {"a/le1/a", "MUX_C"}}},
        RPI_FILE_CASE{"no_such_rpi_mux_file.txt", false, {}}),
    vxtest::CASE_INDEX_NAME());

// The answer depends on whether the map holds anything, not on whether this file added something.
// The file of absent ports answers false on an empty map, but true here because of the entry for
// m.
TEST_F(DeviceTest, EarlierMuxEntriesCountForTheAnswer) {
    device->add_port_to_rpi_mux_mapping(device->get_port_id(node("m"), BCM_SYMBOL("we")), "M:S");
    EXPECT_TRUE(device->create_port_to_rpi_mux_mapping(dbcmtest::data("rpi_mux_absent_ports.txt").c_str()));
    EXPECT_FALSE(device->create_port_to_rpi_mux_mapping(dbcmtest::data("no_such_rpi_mux_file.txt").c_str()))
        << "a file that does not open answers false";
}

}  // namespace

namespace {

// Two blocks of one name: the intent of the first would stand below itself.
TEST(Device, AnIntentThatWouldStandBelowItselfIsRefused) {
    // The cycle is one of names, not of objects: A holds b of type B, and B holds x, a second
    // block object that is also called A. Following the tree by name leads from A through B back
    // to A.
    DBCM_DEVICE d("sample");
    IHC_BLOCK* a = d.create_block("A");
    IHC_BLOCK* b = d.create_block("B");
    IHC_BLOCK* other_a = new IHC_BLOCK("A");
    d.get_ihc_factory_manager()->import_block(other_a);
    EXPECT_EQ(d.get_block("A"), a) << "the first block of a name is found";
    a->add_sub_block(b, "b");
    b->add_sub_block(other_a, "x");
    EXPECT_EQ(dbcmtest::internal_error_of([&] { d.create_intent(BCM_SYMBOL("A")); }),
              "Intent 'A' would stand below itself");
}

// Writing such a tree succeeds; it is reading it back that fails. The load returns null, leaves
// the new manager without blocks and posts a message naming the duplicate.
TEST(HardBlockFile, AFileWithTwoBlocksOfOneNameIsRefused) {
    IHC_FACTORY_MANAGER f;
    IHC_BLOCK* top = f.create_block("top");
    IHC_BLOCK* twin = new IHC_BLOCK("top");
    f.import_block(twin);
    top->add_sub_block(twin, "t");
    const std::string path = dbcmtest::out_path("twins.ddb");
    ASSERT_TRUE(IHC_FACTORY_MANAGER::write_block_to_pdb(top, path.c_str()));
    // The capture must be in place before the load, or the message would be posted unseen.
    MSG_CAPTURE capture;
    IHC_FACTORY_MANAGER g;
    EXPECT_EQ(g.load_block_from_pdb(path.c_str()), nullptr);
    EXPECT_EQ(g.num_blocks(), 0u);
    // This has to be fatal, since calling back() on an empty list is undefined.
    ASSERT_FALSE(capture.posted().empty());
    EXPECT_NE(capture.posted().back().text.find("two blocks are named top"), std::string::npos);
}

}  // namespace
