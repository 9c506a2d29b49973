// Dense and sparse chips: instances and RPI records, lookups, reset and
// unsetting, flattening, the debug file, validation and the chip archive.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "chips_test_support.h"
#include "dbcm_db.h"

namespace {

using chipstest::internal_error_of;

// Tests chips over small devices built in memory. The usual path is a device, a chip made over it,
// initialize(), settings written through get_instance and get_rpi, then the call under test. A
// chip is given a plain device pointer, and its nodes and port ids come from that device, so the
// device has to outlive the chip. The archive tests go on through write_to_pdb and read_from_pdb,
// whose holder brings a device of its own; paths and ports must then be looked up in that one.
const BCM_SYMBOL MODE("mode"), INIT("init"), CFG("cfg"), D("d");

class ChipTest : public ::testing::Test {
protected:
    void SetUp() override { device = chipstest::make_model(); }
    // Nodes belong to the device and chips look instances up by them, hence a test fetches them
    // from the device its chip was made over.
    const BCM_HPATH* node(const char* text) const { return device->get_path(text); }
    // A chip local to a test body is destroyed before this member, so its device pointer stays
    // valid.
    std::unique_ptr<DBCM_DEVICE> device;
};

TEST_F(ChipTest, ADenseChipHoldsEveryInstanceAndOneRecordPerTopLevelBlock) {
    DBCM_DENSE_CHIP chip(device.get());
    chip.initialize();
    EXPECT_EQ(chip.get_number_of_instances(), 4u);
    // Records exist for t0 and l0; the children s and c have none, which the refusal for t0/s
    // below shows.
    EXPECT_EQ(std::distance(chip.rpi_map_begin(), chip.rpi_map_end()), 2);
    EXPECT_EQ(&chip.get_instance(BCM_SYMBOL("t0")), &chip.get_instance(node("t0")));
    EXPECT_EQ(chip.get_instance(node("t0/c")).get_path(), node("t0/c"));
    EXPECT_EQ(chip.get_rpi(node("t0")).get_hpath(), node("t0"));
    EXPECT_EQ(internal_error_of([&] { chip.get_rpi(node("t0/s")); }), "Can't get rpi for instance t0/s");
    // (A chip is initialised in node order: t0 was made first.)
    const std::string first = node("t0")->get_path("/", true);
    // A second initialize() fails on t0, the first node it tries, so nothing has been added by
    // then.
    EXPECT_EQ(internal_error_of([&] { chip.initialize(); }), "Instance '" + first + "' already exists");
    EXPECT_EQ(chip.get_number_of_instances(), 4u) << "a refused instance is not added";
    // The address is kept to show that the refused add_rpi did not put a new record in the old
    // one's place.
    const DBCM_RPI* record = &chip.get_rpi(node("t0"));
    EXPECT_EQ(internal_error_of([&] { chip.add_rpi(node("t0"), device.get()); }), "RPI for Instance t0 already exists");
    EXPECT_EQ(std::distance(chip.rpi_map_begin(), chip.rpi_map_end()), 2) << "a refused record is not added";
    EXPECT_EQ(&chip.get_rpi(node("t0")), record);
    EXPECT_EQ(internal_error_of([&] { chip.get_instance(BCM_SYMBOL("nosuch")); }), "path != NULL");
}

TEST_F(ChipTest, ASparseChipGrowsByWholeTopLevelSubtrees) {
    DBCM_SPARSE_CHIP chip(device.get());
    chip.initialize();
    EXPECT_EQ(chip.get_number_of_instances(), 0u);
    // Constness picks the overload: through this reference a lookup raises an error for an absent
    // instance, while the same call on chip creates it.
    const DBCM_SPARSE_CHIP& constant = chip;
    EXPECT_EQ(internal_error_of([&] { constant.get_instance(node("t0/s")); }), "Can't get instance [t0/s]");
    // Asking for a child adds its top-level block as a whole: t0, t0/s and t0/c, three instances
    // from one lookup.
    EXPECT_EQ(chip.get_instance(node("t0/s")).get_path(), node("t0/s"));
    EXPECT_EQ(chip.get_number_of_instances(), 3u) << "t0 with its two children";
    chip.get_instance(node("t0/c"));
    chip.get_instance(node("t0"));
    EXPECT_EQ(chip.get_number_of_instances(), 3u) << "a second lookup adds nothing";
    EXPECT_EQ(internal_error_of([&] { constant.get_instance(node("l0")); }), "Can't get instance [l0]");
    EXPECT_EQ(internal_error_of([&] { chip.get_instance(device->get_root()); }), "root != NULL");
    // The instance of t0 exists by now, but a sparse chip does not create an RPI record with it.
    EXPECT_EQ(internal_error_of([&] { chip.get_rpi(node("t0")); }), "Can't get rpi for instance t0");
}

TEST_F(ChipTest, ResetKeepsInstancesAndRpiBits) {
    DBCM_DENSE_CHIP chip(device.get());
    chip.initialize();
    // One CUSTOM setting, one DIRECT setting and one RPI bit are set, so the checks after reset()
    // tell which kinds it clears: the first two go, the bit stays.
    chip.get_instance(node("t0/s")).set_symbol(MODE, BCM_SYMBOL("FAST"));
    chip.get_instance(node("t0")).set_bitvec(D, chipstest::bits("11"));
    const VGL::UID32 clk = chipstest::port(*device, "t0", "clk");
    chip.get_rpi(node("t0")).set_rpi_bit(clk, true);
    chip.reset();
    EXPECT_EQ(chip.get_number_of_instances(), 4u);
    EXPECT_FALSE(chip.get_instance(node("t0/s")).symbol_exists(MODE));
    EXPECT_FALSE(chip.get_instance(node("t0")).bitvec_exists(D));
    EXPECT_TRUE(chip.get_rpi(node("t0")).get_rpi_bit(clk));
}

TEST_F(ChipTest, UnsetAllAttributesClearsCustomSettingsOfTheSubtreeOnly) {
    DBCM_DENSE_CHIP chip(device.get());
    chip.initialize();
    for (const char* p : {"t0", "t0/s", "t0/c", "l0"}) chip.get_instance(node(p)).populate_with_default_values(true);
    // Takes the top instance and clears its children as well. DIRECT values such as init and d are
    // kept.
    chip.unset_all_attributes(chip.get_instance(node("t0")));
    for (const char* p : {"t0/s", "t0/c"}) {
        EXPECT_FALSE(chip.get_instance(node(p)).symbol_exists(MODE)) << p;
        EXPECT_TRUE(chip.get_instance(node(p)).bitvec_exists(INIT)) << p;
    }
    EXPECT_FALSE(chip.get_instance(node("t0")).symbol_exists(CFG));
    EXPECT_TRUE(chip.get_instance(node("t0")).bitvec_exists(D));
    EXPECT_TRUE(chip.get_instance(node("l0")).symbol_exists(BCM_SYMBOL("m"))) << "another block keeps its settings";
}

TEST_F(ChipTest, FlatteningPrefixesChildSettingsAndKeepsSwitchWords) {
    DBCM_DENSE_CHIP chip(device.get());
    chip.initialize();
    // These settings disagree: cfg B asks for SLOW in s, which is given ON below. Flattening
    // copies what is set and does not resolve or refuse it.
    chip.get_instance(node("t0")).set_symbol(CFG, BCM_SYMBOL("B"));
    chip.get_instance(node("t0")).set_bitvec(D, chipstest::bits("1001"));
    chip.get_instance(node("t0/c")).set_symbol(MODE, BCM_SYMBOL("FAST"));
    chip.get_instance(node("t0/s")).set_symbol(MODE, BCM_SYMBOL("ON"));
    chip.get_instance(node("t0/s")).set_bitvec(INIT, chipstest::bits("0011"));
    std::unique_ptr<DBCM_INSTANCE> flat = chip.flatten(chip.get_instance(node("t0")));
    EXPECT_EQ(flat->get_type(), BCM_SYMBOL("top~flattened"));
    // The child's name goes before both parts: mode of c becomes c__mode in lower case, and its
    // setting FAST becomes C__FAST in upper case.
    EXPECT_EQ(flat->get_symbol(BCM_SYMBOL("c__mode")), BCM_SYMBOL("C__FAST"));
    // ON is a switch word and gets no prefix; the companion's s__mode lists plain ON, so S__ON
    // would not be one of its settings.
    EXPECT_EQ(flat->get_symbol(BCM_SYMBOL("s__mode")), BCM_SYMBOL("ON"));
    EXPECT_EQ(flat->get_symbol(CFG), BCM_SYMBOL("B"));
    EXPECT_EQ(flat->get_bitvec(D).to_string(), "1001");
    EXPECT_EQ(flat->get_bitvec(BCM_SYMBOL("s__init")).to_string(), "0011");
    // init of c was not set, and flattening leaves it unset rather than giving it a default.
    EXPECT_FALSE(flat->bitvec_exists(BCM_SYMBOL("c__init")));
    // Type lone has no block named lone~flattened, so there is nothing to flatten into.
    EXPECT_EQ(internal_error_of([&] { chip.flatten(chip.get_instance(node("l0"))); }),
              "Could not find flattened intent for lone");
}

TEST_F(ChipTest, ValidateReportsEveryTopLevelBlockWithOrWithoutCompanion) {
    for (bool companion : {true, false}) {
        std::unique_ptr<DBCM_DEVICE> d = chipstest::make_model(companion);
        DBCM_DENSE_CHIP chip(d.get());
        chip.initialize();
        MSG_CAPTURE capture;
        EXPECT_FALSE(chip.validate());
        std::vector<std::string> expected;
        // With the companion, the six attributes of t0 and its children are reported as flattened
        // ones on t0; without it, each of the three nodes reports its own two. Either way the line
        // for l0 makes seven.
        if (companion) {
            for (const char* a : {"cfg", "d", "s__mode", "s__init", "c__mode", "c__init"}) {
                const bool direct = std::string(a) == "d" || std::string(a).find("init") != std::string::npos;
                expected.push_back(std::string(direct ? "Direct" : "Custom") + " attribute " + a + " on t0 was not set");
            }
        } else {
            // The block's own instance, then its subtree's.
            for (const char* p : {"t0", "t0/s", "t0/c"}) {
                const bool top = std::string(p) == "t0";
                expected.push_back(std::string("Custom attribute ") + (top ? "cfg" : "mode") + " on " + p + " was not set");
                expected.push_back(std::string("Direct attribute ") + (top ? "d" : "init") + " on " + p + " was not set");
            }
        }
        expected.push_back("Custom attribute m on l0 was not set");
        std::vector<std::string> got = capture.debug_lines();
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected) << (companion ? "with companion" : "without companion");
        // The same four instances are filled in both runs: values set on the children also satisfy
        // the flattened attributes.
        for (const char* p : {"t0", "t0/s", "t0/c", "l0"})
            chip.get_instance(d->get_path(p)).populate_with_default_values(false);
        // Drops the lines of the first validate(), which would make the check for silence below
        // fail.
        capture.clear();
        EXPECT_TRUE(chip.validate()) << (companion ? "with companion" : "without companion");
        EXPECT_TRUE(capture.debug_lines().empty());
    }
}

// A device of one top-level block b of type "bt" (m CUSTOM, d DIRECT of four
// bits, a child k whose settings do not reach the file), with or without the
// flattened companion.
std::unique_ptr<DBCM_DEVICE> make_debug_device(bool companion) {
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("dbg"));
    IHC_BLOCK* leaf = chipstest::add_block(*d, "leaf", {"a"});
    IHC_BLOCK* bt = chipstest::add_block(*d, "bt", {"i"});
    bt->add_sub_block(leaf, "k");
    chipstest::add_custom(d->get_or_create_intent(BCM_SYMBOL("leaf")), "mode", {{"ON", {}}}, "ON");
    DBCM_INTENT* bti = d->get_or_create_intent(BCM_SYMBOL("bt"));
    chipstest::add_custom(bti, "m", {{"X", {}}, {"Y", {}}}, "Y");
    chipstest::add_direct(bti, "d", 4);
    // The companion has no attribute for mode of k, while the plain device reaches that child
    // through its own intent; the file must come out the same for both.
    if (companion) {
        chipstest::add_block(*d, "bt~flattened", {});
        DBCM_INTENT* flat = d->get_or_create_intent(BCM_SYMBOL("bt~flattened"));
        chipstest::add_custom(flat, "m", {{"X", {}}, {"Y", {}}}, "Y");
        chipstest::add_direct(flat, "d", 4);
    }
    EXPECT_TRUE(d->add_bcm_intent_instance(BCM_SYMBOL("bt"), BCM_SYMBOL("b")));
    return d;
}

TEST(ChipDebugFile, MatchesTheGoldenFileWithAndWithoutCompanion) {
    const std::string golden = vxtest::read_file(chipstest::data("chip_debug_b.txt"));
    for (bool companion : {true, false}) {
        std::unique_ptr<DBCM_DEVICE> d = make_debug_device(companion);
        DBCM_DENSE_CHIP chip(d.get());
        chip.initialize();
        chip.get_instance(BCM_SYMBOL("b")).set_symbol(BCM_SYMBOL("m"), BCM_SYMBOL("X"));
        chip.get_instance(BCM_SYMBOL("b")).set_bitvec(BCM_SYMBOL("d"), chipstest::bits("0101"));
        // Sets the child too, so that a writer which let k through would differ from the golden
        // file.
        chip.get_instance(d->get_path("b/k")).set_symbol(BCM_SYMBOL("mode"), BCM_SYMBOL("ON"));
        const std::string path = chipstest::out_path(companion ? "with.txt" : "without.txt");
        ASSERT_TRUE(chip.write_debug_file(path.c_str()));
        EXPECT_EQ(vxtest::read_file(path), golden) << (companion ? "with companion" : "without companion");
    }
}

TEST(ChipDebugFile, AFailureWritesNoFile) {
    std::unique_ptr<DBCM_DEVICE> d = make_debug_device(true);
    DBCM_DENSE_CHIP chip(d.get());
    chip.initialize();
    // Leaves d unset: the writer then stops on the missing DIRECT setting with an internal error.
    chip.get_instance(BCM_SYMBOL("b")).set_symbol(BCM_SYMBOL("m"), BCM_SYMBOL("X"));
    const std::string path = chipstest::out_path("half.txt");
    // A file left by an earlier run would make the check below fail.
    std::remove(path.c_str());
    EXPECT_EQ(internal_error_of([&] { chip.write_debug_file(path.c_str()); }), "m_direct_settings.test(attribute_id)");
    EXPECT_FALSE(std::ifstream(path).good()) << "nothing is written part way";
    // With d set the chip can be written, so the failure that follows comes from the missing
    // directory. That case returns false and raises no internal error.
    chip.get_instance(BCM_SYMBOL("b")).set_bitvec(BCM_SYMBOL("d"), chipstest::bits("1"));
    EXPECT_FALSE(chip.write_debug_file("chips_out/no/such/dir/file.txt"));
}

// ---- archives --------------------------------------------------------------

struct ARCHIVE_CASE {
    // Also part of a stored file's name: filled_dense.ddb and filled_sparse.ddb. Renaming a case
    // means renaming its file.
    const char* name;
    bool dense;
};
std::ostream& operator<<(std::ostream& o, const ARCHIVE_CASE& c) { return o << c.name; }

// ChipTest already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ChipArchive : public ChipTest, public ::testing::WithParamInterface<ARCHIVE_CASE> {
protected:
    std::unique_ptr<DBCM_CHIP> make_filled_chip() {
        std::unique_ptr<DBCM_CHIP> chip;
        if (GetParam().dense) chip.reset(new DBCM_DENSE_CHIP(device.get()));
        else chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        chip->initialize();
        // On a sparse chip this lookup adds t0, t0/s and t0/c, which makes three instances; the
        // dense chip has its four from initialize().
        chip->get_instance(node("t0/s")).set_symbol(MODE, BCM_SYMBOL("FAST"));
        chip->get_instance(node("t0")).set_bitvec(D, chipstest::bits("101"));
        // A sparse chip has no record for t0, and get_rpi would raise an error.
        if (GetParam().dense) chip->get_rpi(node("t0")).set_rpi_bit(chipstest::port(*device, "t0", "clk"), true);
        return chip;
    }
};

TEST_P(ChipArchive, RoundTripKeepsKindInstancesSettingsAndBits) {
    std::unique_ptr<DBCM_CHIP> chip = make_filled_chip();
    const std::string path = chipstest::out_path("chip.ddb");
    MSG_CAPTURE capture;
    ASSERT_TRUE(DBCM_CHIP::write_to_pdb(chip.get(), path));
    EXPECT_TRUE(capture.has_debug("DBCM_CHIP: Successfully wrote chip to disk"));
    DBCM_CHIP_HOLDER read = DBCM_CHIP::read_from_pdb(path);
    ASSERT_TRUE(read);
    EXPECT_TRUE(capture.has_debug("DBCM_CHIP: Successfully read chip"));
    EXPECT_TRUE(capture.has_debug("DBCM_CHIP::read_from_pdb() allocated "));
    EXPECT_EQ(read.get_device(), read->get_device());
    EXPECT_EQ(dynamic_cast<DBCM_DENSE_CHIP*>(read.get()) != nullptr, GetParam().dense);
    EXPECT_EQ(dynamic_cast<DBCM_SPARSE_CHIP*>(read.get()) != nullptr, !GetParam().dense);
    EXPECT_EQ(read->get_number_of_instances(), chip->get_number_of_instances());
    // Reading through a const reference keeps a sparse chip from adding a missing instance in
    // answer to the lookup, which would hide the loss.
    const DBCM_CHIP& r = *read.get();
    EXPECT_EQ(r.get_instance(r.get_path("t0/s")).get_symbol(MODE), BCM_SYMBOL("FAST"));
    EXPECT_FALSE(r.get_instance(r.get_path("t0/c")).symbol_exists(MODE));
    // Three bits for an attribute of size 4 come back as three; the value is not padded.
    EXPECT_EQ(r.get_instance(r.get_path("t0")).get_bitvec(D).to_string(), "101");
    EXPECT_EQ(std::distance(r.rpi_map_begin(), r.rpi_map_end()), GetParam().dense ? 2 : 0);
    if (GetParam().dense) {
        const VGL::UID32 clk = chipstest::port(*read.get_device(), "t0", "clk");
        EXPECT_TRUE(r.get_rpi(r.get_path("t0")).get_rpi_bit(clk));
        EXPECT_FALSE(r.get_rpi(r.get_path("l0")).has_rpi_setting(clk));
    }
    // The read chip works like a made one.
    read->get_instance(read->get_path("t0/c")).set_symbol(MODE, BCM_SYMBOL("SLOW"));
    // cfg was not set before. With s at FAST, setting A fits because it asks for s.mode FAST,
    // while B asks for SLOW. Neither row mentions c, so its SLOW does not matter.
    EXPECT_TRUE(read->propagate_resolve_and_validate(read->get_instance(read->get_path("t0"))));
    EXPECT_EQ(read->get_instance(read->get_path("t0")).get_symbol(CFG), BCM_SYMBOL("A")) << "s is FAST: only A fits";
}

// The filled chip's archive holds the bytes stored beside the tests: archives
// that earlier runs stored rely on them, however the writer walks the chip.
TEST_P(ChipArchive, ArchiveBytesAreTheStoredOnes) {
    std::unique_ptr<DBCM_CHIP> chip = make_filled_chip();
    const std::string path = chipstest::out_path("stored.ddb");
    ASSERT_TRUE(DBCM_CHIP::write_to_pdb(chip.get(), path));
    const std::string stored = vxtest::read_file(chipstest::data(std::string("filled_") + GetParam().name + ".ddb"));
    // Two empty strings would compare equal below, so an empty stored file has to fail here.
    ASSERT_FALSE(stored.empty());
    // Compared with == inside EXPECT_TRUE, so a mismatch prints the message instead of two binary
    // strings.
    EXPECT_TRUE(vxtest::read_file(path) == stored) << "the archive's bytes differ from the stored ones";
}

TEST_P(ChipArchive, DamagedArchivesGiveNullAndTheirDebugLine) {
    std::unique_ptr<DBCM_CHIP> chip = make_filled_chip();
    const std::string path = chipstest::out_path("good.ddb");
    ASSERT_TRUE(DBCM_CHIP::write_to_pdb(chip.get(), path));
    const std::string bytes = vxtest::read_file(path);
    std::vector<std::string> damaged{"not an archive at all", bytes.substr(0, bytes.size() / 2)};
    std::string flipped = bytes;
    // XOR with a nonzero value is sure to change the byte, here the ninth from the end.
    flipped[bytes.size() - 9] ^= 0x5A;
    damaged.push_back(flipped);
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        const std::string bad = chipstest::out_path("bad" + std::to_string(i) + ".ddb");
        vxtest::write_file(bad, damaged[i]);
        MSG_CAPTURE capture;
        EXPECT_FALSE(DBCM_CHIP::read_from_pdb(bad)) << i;
        EXPECT_TRUE(capture.has_debug("DBCM_CHIP: Could not read chip")) << i;
    }
    EXPECT_FALSE(DBCM_CHIP::read_from_pdb(chipstest::out_path("missing.ddb")));
}

TEST_P(ChipArchive, AChipThatNoLongerFitsItsIntentsIsRefused) {
    std::unique_ptr<DBCM_CHIP> chip = make_filled_chip();
    // An attribute added after the instances were made: they are too short.
    chipstest::add_direct(device->get_intent(BCM_SYMBOL("leaf")), "late", 2);
    const std::string path = chipstest::out_path("stale.ddb");
    // Writing does not refuse the misfit; it is found when the archive is read.
    ASSERT_TRUE(DBCM_CHIP::write_to_pdb(chip.get(), path));
    MSG_CAPTURE capture;
    EXPECT_FALSE(DBCM_CHIP::read_from_pdb(path));
    EXPECT_TRUE(capture.has_debug("DBCM_CHIP: Could not read chip"));
    ASSERT_FALSE(capture.posted().empty());
    EXPECT_NE(capture.posted().back().text.find("an instance does not fit the attributes of its intent"),
              std::string::npos);
}

// A chip of kind C that lets a test add an instance of any intent instance;
// it is written as a chip of kind C.
template <class C>
struct OPEN_CHIP : C {
    explicit OPEN_CHIP(const DBCM_DEVICE* device) : C(device) {}
    using DBCM_CHIP::add_instance;
};

TEST_P(ChipArchive, AnInstanceOfAnIntentInstanceTheDeviceDoesNotOwnIsRefusedAndFreed) {
    // The archive holds the stray intent instance only through the chip's
    // instance; the sanitizer build shows that the refused read frees it.
    DBCM_INTENT_INSTANCE stray(node("l0"), device->get_intent(BCM_SYMBOL("lone")));
    // Declared after stray and so destroyed before it, since the chip's instance is given the
    // address of stray.
    std::unique_ptr<DBCM_CHIP> chip;
    if (GetParam().dense) {
        auto* open = new OPEN_CHIP<DBCM_DENSE_CHIP>(device.get());
        chip.reset(open);
        // initialize() is left out: it would already have given a dense chip an instance at l0,
        // and a second one is refused.
        open->add_instance(node("l0"), &stray);
    } else {
        auto* open = new OPEN_CHIP<DBCM_SPARSE_CHIP>(device.get());
        chip.reset(open);
        open->add_instance(node("l0"), &stray);
    }
    const std::string path = chipstest::out_path("stray.ddb");
    ASSERT_TRUE(DBCM_CHIP::write_to_pdb(chip.get(), path));
    MSG_CAPTURE capture;
    EXPECT_FALSE(DBCM_CHIP::read_from_pdb(path));
    EXPECT_TRUE(capture.has_debug("DBCM_CHIP: Could not read chip"));
    ASSERT_FALSE(capture.posted().empty());
    EXPECT_NE(capture.posted().back().text.find("an instance configures no intent instance of the device"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChipArchive, ::testing::Values(ARCHIVE_CASE{"dense", true}, ARCHIVE_CASE{"sparse", false}),
                         [](const ::testing::TestParamInfo<ARCHIVE_CASE>& i) { return std::string(i.param.name); });

// ---- reproducible archives ---------------------------------------------------

// A device of many top-level blocks (enough that tables ordered by address
// would list them differently for two copies) with a filled dense or sparse
// chip over it.
struct BUILT_COPY {
    // Declared before chip: members are destroyed in reverse order, so the chip goes first.
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_CHIP> chip;
};
BUILT_COPY build_copy(bool dense) {
    BUILT_COPY c;
    c.device.reset(new DBCM_DEVICE("repro"));
    DBCM_DEVICE& d = *c.device;
    IHC_BLOCK* leaf = chipstest::add_block(d, "leaf", {"a"});
    IHC_BLOCK* top = chipstest::add_block(d, "top", {"clk"});
    top->add_sub_block(leaf, "s");
    top->add_sub_block(leaf, "c");
    chipstest::add_custom(d.get_or_create_intent(BCM_SYMBOL("leaf")), "mode",
                          {{"FAST", {{"x", "1"}}}, {"SLOW", {{"x", "0"}}}}, "SLOW");
    chipstest::add_direct(d.get_or_create_intent(BCM_SYMBOL("top")), "d", 4);
    // 64 blocks with two children each: a dense chip holds 192 instances and 64 RPI records.
    for (int i = 0; i < 64; ++i)
        EXPECT_TRUE(d.add_bcm_intent_instance(BCM_SYMBOL("top"), BCM_SYMBOL("b" + std::to_string(i))));
    d.finalize_block();
    if (dense) c.chip.reset(new DBCM_DENSE_CHIP(c.device.get()));
    else c.chip.reset(new DBCM_SPARSE_CHIP(c.device.get()));
    c.chip->initialize();
    // Steps through b0, b3 and so on up to b63, 22 blocks. On a sparse chip these lookups add 22
    // subtrees, and b7 below, no multiple of 3, adds one more: 23 times 3 is 69 instances.
    for (int i = 0; i < 64; i += 3)
        c.chip->get_instance(d.get_path("b" + std::to_string(i) + "/s")).set_symbol(MODE, BCM_SYMBOL("FAST"));
    c.chip->get_instance(d.get_path("b7")).set_bitvec(D, chipstest::bits("0110"));
    return c;
}

struct REPRO_CASE {
    const char* name;
    bool dense;
    bool device_only;  // the device archive instead of the chip archive
};
std::ostream& operator<<(std::ostream& o, const REPRO_CASE& c) { return o << c.name; }
class ReproducibleArchive : public ::testing::TestWithParam<REPRO_CASE> {};

// Two copies of one model built apart (at other addresses, with other
// allocations between them) give archives of the same bytes.
TEST_P(ReproducibleArchive, TwoCopiesBuiltApartGiveTheSameBytes) {
    BUILT_COPY first = build_copy(GetParam().dense);
    std::vector<std::unique_ptr<char[]>> spacers;
    // Blocks of changing size, 16, 53, 90 bytes and so on, stay allocated while the second copy is
    // built, so it cannot reuse their memory.
    for (int i = 0; i < 200; ++i) spacers.emplace_back(new char[16 + (i * 37) % 300]);
    BUILT_COPY second = build_copy(GetParam().dense);
    std::string bytes[2];
    for (int i = 0; i < 2; ++i) {
        const BUILT_COPY& c = i == 0 ? first : second;
        const std::string path = chipstest::out_path("copy" + std::to_string(i) + ".ddb");
        if (GetParam().device_only) ASSERT_TRUE(DBCM_DEVICE::write_to_pdb(c.device.get(), path.c_str()));
        else ASSERT_TRUE(DBCM_CHIP::write_to_pdb(c.chip.get(), path));
        bytes[i] = vxtest::read_file(path);
        std::remove(path.c_str());
    }
    // Two empty results would also be equal, so the first must have content.
    ASSERT_FALSE(bytes[0].empty());
    EXPECT_TRUE(bytes[0] == bytes[1]) << "the archives differ";
    // What was written reads back whole.
    if (!GetParam().device_only) {
        const std::string path = chipstest::out_path("back.ddb");
        // The temporary stream is closed at the end of the statement, so the bytes are flushed
        // before the read.
        std::ofstream(path, std::ios::binary) << bytes[0];
        DBCM_CHIP_HOLDER read = DBCM_CHIP::read_from_pdb(path);
        std::remove(path.c_str());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->get_number_of_instances(), first.chip->get_number_of_instances());
        EXPECT_EQ(std::distance(read->rpi_map_begin(), read->rpi_map_end()),
                  std::distance(first.chip->rpi_map_begin(), first.chip->rpi_map_end()));
        // b63 is the last block that the filling loop reaches, since 63 is 21 times 3.
        EXPECT_EQ(read->get_instance(read->get_path("b63/s")).get_symbol(MODE), BCM_SYMBOL("FAST"));
        EXPECT_EQ(read->get_instance(read->get_path("b7")).get_bitvec(D).to_string(), "0110");
    }
}
INSTANTIATE_TEST_SUITE_P(Archives, ReproducibleArchive,
                         ::testing::Values(REPRO_CASE{"dense_chip", true, false},
                                           REPRO_CASE{"sparse_chip", false, false},
                                           REPRO_CASE{"device", true, true}),
                         [](const ::testing::TestParamInfo<REPRO_CASE>& i) { return std::string(i.param.name); });

TEST(ChipArchiveErrors, NullChipAndLayoutHashes) {
    EXPECT_EQ(internal_error_of([] { DBCM_CHIP::write_to_pdb(nullptr, "x.ddb"); }), "chip != NULL");
    // Both kinds give one hash, so this number does not tell a dense chip from a sparse one.
    EXPECT_EQ(DBCM_SPARSE_CHIP::pdb_compute_body_hash(), 1721727929u);
    EXPECT_EQ(DBCM_DENSE_CHIP::pdb_compute_body_hash(), 1721727929u);
    // Read the nesting from the inside: the start value first takes in the RPI_MAP type, then the
    // pointer to BCM_HPATH, then the one to DBCM_DEVICE. The checks below are built the same way.
    EXPECT_EQ(DBCM_RPI::pdb_compute_body_hash(),
              pdb_hash_pointer_step<DBCM_DEVICE>(pdb_hash_pointer_step<BCM_HPATH>(
                  pdb_hash_type_step<DBCM_RPI::RPI_MAP>(3605424890u))));
    // Innermost first: the intent instance pointer, the symbol vector, the vector of bit vectors,
    // then a single bit vector.
    EXPECT_EQ(DBCM_INSTANCE::pdb_compute_body_hash(),
              pdb_hash_type_step<VTL_BOOL_VECTOR>(pdb_hash_type_step<std::vector<VTL_BOOL_VECTOR>>(
                  pdb_hash_type_step<std::vector<BCM_SYMBOL>>(pdb_hash_pointer_step<DBCM_INTENT_INSTANCE>(3357549320u)))));
    EXPECT_EQ(DBCM_DB_MANAGER::pdb_compute_body_hash(),
              pdb_hash_type_step<std::string>(pdb_hash_type_step<std::vector<DBCM_CHIP*>>(3504369387u)));
    // The device pointer goes in first, then the instance map, then the RPI map.
    EXPECT_EQ(DBCM_CHIP::pdb_compute_body_hash(),
              pdb_hash_type_step<DBCM_CHIP::RPI_MAP>(pdb_hash_type_step<DBCM_CHIP::INSTANCE_MAP>(
                  pdb_hash_pointer_step<DBCM_DEVICE>(1626474187u))));
}

}  // namespace
