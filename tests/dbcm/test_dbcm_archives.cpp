// Intent and device archives: round trips, ownership after reading, damaged
// archives, paths with and without extension, layout hashes.
#include <gtest/gtest.h>

#include <memory>

#include "blockintent__pdb_auto.h"
#include "dbcm_test_support.h"

namespace {

using dbcmtest::out_path;

// The lab intent with attributes of both types and a version.
void add_attributes(DBCM_DEVICE& d) {
    // A CUSTOM attribute with two settings that give bit m0 opposite values, so a setting mixed up
    // in the archive would be noticed.
    DBCM_ATTRIBUTE* mode = DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL("mode"), 2, 2);
    mode->add_setting(BCM_SYMBOL("normal"));
    mode->add_setting(BCM_SYMBOL("arith"));
    mode->set_bit(BCM_SYMBOL("normal"), BCM_SYMBOL("m0"), DBCM_ATTRIBUTE::ZERO);
    mode->set_bit(BCM_SYMBOL("arith"), BCM_SYMBOL("m0"), DBCM_ATTRIBUTE::ONE);
    mode->set_default(BCM_SYMBOL("normal"));
    ASSERT_TRUE(d.add_attribute(BCM_SYMBOL("lab"), mode));
    ASSERT_TRUE(d.add_attribute(BCM_SYMBOL("lab"), DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL("init"), 16)));
    // A second CUSTOM attribute, without settings or bits, covers the empty table and gives the
    // ids something to count.
    ASSERT_TRUE(d.add_attribute(BCM_SYMBOL("lab"), DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL("sync"), 0, 0)));
    d.get_intent(BCM_SYMBOL("lab"))->set_version(BCM_SYMBOL("v2"));
}

// Checks the intent that add_attributes prepares. It is used on intents read on their own and on
// those read as part of a device, so both archives are held to the same contents.
void expect_lab_intent(const DBCM_INTENT* lab) {
    ASSERT_NE(lab, nullptr);
    EXPECT_STREQ(lab->get_cname(), "lab");
    EXPECT_STREQ(lab->get_version().cname(), "v2");
    EXPECT_EQ(lab->get_attribute_id(VSYM("mode")), 0);
    EXPECT_EQ(lab->get_attribute_id(VSYM("sync")), 1);
    // Ids are counted separately for each type: the CUSTOM attributes mode and sync have 0 and 1,
    // and init, the first DIRECT one, has 0 again.
    EXPECT_EQ(lab->get_attribute_id(VSYM("init")), 0);
    const DBCM_ATTRIBUTE* mode = lab->get_attribute(VSYM("mode"));
    EXPECT_STREQ(mode->get_default().cname(), "normal");
    EXPECT_EQ(mode->get_data(BCM_SYMBOL("arith"), BCM_SYMBOL("m0")), DBCM_ATTRIBUTE::ONE);
    EXPECT_EQ(mode->num_settings(), 2u);
    const DBCM_ATTRIBUTE* init = lab->get_attribute(VSYM("init"));
    EXPECT_EQ(init->get_size(), 16u);
    EXPECT_EQ(init->get_bit_table(), nullptr) << "a DIRECT attribute reads back without table";
    EXPECT_EQ(lab->get_number_of_children(), 2u);
    ASSERT_NE(lab->get_child(VSYM("le1")), nullptr);
    // Both children are one shared intent object. Pointer equality after reading shows that the
    // archive stored it once and did not turn it into two copies.
    EXPECT_EQ(lab->get_child(VSYM("le0")), lab->get_child(VSYM("le1")));
    // Every place in the tree counts, shared or not: le0 and le1 are two, and the lut below each
    // adds two more.
    EXPECT_EQ(lab->get_recursive_number_of_children(), 4u);
    std::vector<VSYM> ports;
    lab->get_ports(ports);
    EXPECT_EQ(ports.size(), 7u);
}

TEST(IntentArchive, RoundTripAndImportIntoADevice) {
    std::unique_ptr<DBCM_DEVICE> d = dbcmtest::make_device();
    add_attributes(*d);
    const std::string path = out_path("lab_intent");
    // Created before the write, so that the debug messages of both the write and the read are
    // collected.
    MSG_CAPTURE capture;
    ASSERT_TRUE(DBCM_INTENT::write_to_pdb(d->get_intent(BCM_SYMBOL("lab")), path.c_str()));
    EXPECT_TRUE(capture.has_debug("DBCM_INTENT: Successfully wrote intent to disk"));
    EXPECT_FALSE(vxtest::read_file(path + ".ddb").empty()) << "a path without extension gets .ddb";
    // The caller owns what read_from_pdb returns, hence the unique_ptr until the device takes
    // over.
    std::unique_ptr<DBCM_INTENT> back(DBCM_INTENT::read_from_pdb((path + ".ddb").c_str()));
    expect_lab_intent(back.get());
    EXPECT_TRUE(capture.has_debug("DBCM_INTENT: Successfully read intent from intent database"));
    EXPECT_TRUE(capture.has_debug("DBCM_INTENT::read_from_pdb() allocated "));

    // A device takes the intent, the intents below it and their blocks.
    DBCM_DEVICE fresh("fresh");
    // Ownership moves to the device with the import, so the unique_ptr has to let go first or the
    // intent would be freed twice. The raw pointer remains valid for the checks below because the
    // device keeps this very object.
    DBCM_INTENT* lab = back.release();
    ASSERT_TRUE(fresh.import_intent(lab, true));
    // Only lab was handed over, but le and lut come along as the intents below it, which makes
    // three.
    EXPECT_EQ(fresh.num_intents(), 3u);
    // The device registers the child object itself, not a copy, so the tree and the device's
    // lookup by name lead to the same le.
    EXPECT_EQ(fresh.get_intent(BCM_SYMBOL("le")), lab->get_child(VSYM("le0")));
    for (const char* b : {"lab", "le", "lut"}) EXPECT_TRUE(fresh.block_exists(b)) << b;
    EXPECT_FALSE(fresh.top_level_intent_begin().is_end());
    ASSERT_TRUE(fresh.add_bcm_intent_instance(BCM_SYMBOL("lab"), BCM_SYMBOL("a")));
    // An instance of the imported intent can be created, and its path reaches down through both
    // levels, so the imported tree is usable and not merely listed.
    EXPECT_NE(fresh.get_path("a/le1/lut"), nullptr);
    EXPECT_EQ(dbcmtest::internal_error_of([&] { fresh.import_intent(nullptr, false); }), "intent != NULL");
}

TEST(IntentArchive, MissingAndUnwritableFiles) {
    MSG_CAPTURE capture;
    // A file that is not there is an ordinary outcome, reported by null and a debug message. A
    // null intent, at the end of this test, raises an internal error instead.
    EXPECT_EQ(DBCM_INTENT::read_from_pdb("dbcm_out/no_such_intent"), nullptr);
    EXPECT_TRUE(capture.has_debug("DBCM_INTENT: Could not read intent from intent database"));
    std::unique_ptr<DBCM_DEVICE> d = dbcmtest::make_device();
    // The directory does not exist, so the file cannot be created and the call answers false.
    EXPECT_FALSE(DBCM_INTENT::write_to_pdb(d->get_intent(BCM_SYMBOL("lab")), "dbcm_out/no/such/dir/x.ddb"));
    EXPECT_TRUE(capture.has_debug("DBCM_INTENT: Could not write intent to disk"));
    EXPECT_EQ(dbcmtest::internal_error_of([] { DBCM_INTENT::write_to_pdb(nullptr, "x"); }), "intent != NULL");
}

// A device with instances, a flattened instance, coordinates, UIDs and muxes.
std::unique_ptr<DBCM_DEVICE> full_device() {
    std::unique_ptr<DBCM_DEVICE> d = dbcmtest::make_device();
    add_attributes(*d);
    // The name with the suffix ~flattened makes this the flattened counterpart of ram. With the
    // ram instance m below, it yields the one flattened instance the round trip expects.
    d->create_block("ram~flattened");
    d->create_intent(BCM_SYMBOL("ram~flattened"));
    d->add_bcm_intent_instance(BCM_SYMBOL("lab"), BCM_SYMBOL("a"));
    d->add_bcm_intent_instance(BCM_SYMBOL("lab"), BCM_SYMBOL("b"));
    d->add_bcm_intent_instance(BCM_SYMBOL("ram"), BCM_SYMBOL("m"));
    d->add_bcm_intent_instance(BCM_SYMBOL("pair"), BCM_SYMBOL("p"));
    d->finalize_block();
    d->add_uid_mapping(BCM_SYMBOL("a"), 1, 2, 0);
    d->add_uid_mapping(BCM_SYMBOL("b"), 1, 3, 0);
    // Large values in all three positions, so that a field stored too narrowly would come back
    // changed.
    d->add_uid_mapping(BCM_SYMBOL("m"), 4095, 4095, 255);
    d->create_port_to_rpi_mux_mapping(dbcmtest::data("rpi_mux_no_final_lf.txt").c_str());
    return d;
}

// Lists instances as "path=type" text, because path nodes and instances of two devices are
// different objects and cannot be compared by pointer. The flattened list takes only instances
// directly below the root whose type has a flattened intent.
std::vector<std::string> instance_paths(const DBCM_DEVICE& d, bool flattened) {
    std::vector<std::string> out;
    for (auto it = d.intent_instance_begin(); !it.is_end(); ++it) {
        const std::string p = it.get_key()->get_path("/", false);
        if (!flattened) out.push_back(p + "=" + it.get_value()->get_type().cname());
        else if (d.flattened_intent_exists(it.get_value()->get_type()) && it.get_key()->get_parent() == d.get_root())
            out.push_back(p + "=" + d.get_flattened_intent_instance(it.get_key(), nullptr)->get_type().cname());
    }
    // Sorting removes the order of the map walk, which need not agree between a device that was
    // built and one that was read.
    std::sort(out.begin(), out.end());
    return out;
}

// Unlike instance_paths this list is not sorted, so comparing two of them also compares the order
// in which the map is walked.
std::vector<std::string> mux_entries(const DBCM_DEVICE& d) {
    std::vector<std::string> out;
    for (auto it = d.port_to_rpi_map_begin(); it != d.port_to_rpi_map_end(); ++it) {
        std::string p;
        d.load_full_path(it->first, p);
        out.push_back(p + "=" + it->second);
    }
    return out;
}

TEST(DeviceArchive, RoundTripKeepsEveryMapAndOwnsWhatItRead) {
    std::unique_ptr<DBCM_DEVICE> d = full_device();
    const std::string path = out_path("device.ddb");
    MSG_CAPTURE capture;
    ASSERT_TRUE(DBCM_DEVICE::write_to_pdb(d.get(), path.c_str()));
    EXPECT_TRUE(capture.has_debug("DBCM_DEVICE: Successfully wrote device to disk"));
    // The counter may already have been raised by earlier reads in the same process, so the test
    // remembers it and expects exactly one more.
    const unsigned long reads = GEN_PROFILER::count("DBCM", "Read DBCM_DEVICE from PDB");
    // Read with and without the extension: both meet the file written.
    std::unique_ptr<DBCM_DEVICE> back(DBCM_DEVICE::read_from_pdb(path.substr(0, path.size() - 4).c_str()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(GEN_PROFILER::count("DBCM", "Read DBCM_DEVICE from PDB"), reads + 1);
    EXPECT_TRUE(capture.has_debug("DBCM_DEVICE: Successfully read device from device database"));
    EXPECT_TRUE(capture.has_debug("DBCM_DEVICE::read_from_pdb() allocated "));

    EXPECT_STREQ(back->get_part().cname(), "sample");
    EXPECT_EQ(back->num_intents(), d->num_intents());
    expect_lab_intent(back->get_intent(BCM_SYMBOL("lab")));
    EXPECT_EQ(instance_paths(*back, false), instance_paths(*d, false));
    EXPECT_EQ(instance_paths(*back, true), instance_paths(*d, true));
    EXPECT_EQ(back->num_flattened_intent_instances(), 1u);
    // Only a, b, m and p sit at the top; instances further down, such as a/le0, must not be
    // counted here.
    std::size_t top_level = 0;
    for (auto it = back->top_level_intent_instance_begin(); !it.is_end(); ++it) ++top_level;
    EXPECT_EQ(top_level, 4u);
    EXPECT_EQ(back->get_uid_mapping(BCM_SYMBOL("m")), GEN_COORD(4095, 4095, 255, 0));
    // The reverse lookup: coordinates 1, 3, 0 were given to b, so they have to lead to the
    // instance found through b's path in the same device.
    EXPECT_EQ(back->get_instance(1, 3, 0), back->get_intent_instance(back->get_path("b")));
    EXPECT_EQ(mux_entries(*back), mux_entries(*d));
    EXPECT_EQ(mux_entries(*back).size(), 3u);
    // Path nodes, instances and intents of the read device belong together.
    DBCM_INTENT_INSTANCE* lut = back->get_intent_instance(back->get_path("b/le1/lut"));
    // The instance has to point at the intent the read device itself lists, which fails if the
    // archive restored a second object for it.
    EXPECT_EQ(lut->get_intent(), back->get_intent(BCM_SYMBOL("lut")));
    EXPECT_EQ(back->get_path("b/le1/lut")->get_parent(), back->get_path("b/le1"));
    // Every block is the read device's own, the top block the one read.
    for (const char* b : {"fpga", "lab", "le", "lut", "ram", "ram~flattened", "pair", "cell"})
        EXPECT_TRUE(back->block_exists(b)) << b;
    // The loop above names exactly eight blocks. Building a device makes a top block of its own,
    // and if reading left it beside the one from the archive there would be nine.
    EXPECT_EQ(back->get_ihc_factory_manager()->num_blocks(), 8u) << "the constructor's own top block is gone";
    // One sub-block for each instance added at the top: a, b, m and p.
    EXPECT_EQ(back->get_block("fpga")->num_sub_blocks(), 4u);
    EXPECT_EQ(back->get_port_id(back->get_path("a/le0"), BCM_SYMBOL("clk")),
              d->get_port_id(d->get_path("a/le0"), BCM_SYMBOL("clk")));
    // The read device can be written again and reads back the same.
    const std::string again = out_path("again.ddb");
    ASSERT_TRUE(DBCM_DEVICE::write_to_pdb(back.get(), again.c_str()));
    std::unique_ptr<DBCM_DEVICE> third(DBCM_DEVICE::read_from_pdb(again.c_str()));
    ASSERT_NE(third, nullptr);
    // Compared with the first device, not with the one just written, so a loss in either round
    // would be seen.
    EXPECT_EQ(mux_entries(*third), mux_entries(*d));
}

TEST(DeviceArchive, DamagedArchivesAreRefusedWhole) {
    std::unique_ptr<DBCM_DEVICE> d = full_device();
    const std::string path = out_path("good.ddb");
    ASSERT_TRUE(DBCM_DEVICE::write_to_pdb(d.get(), path.c_str()));
    const std::string good = vxtest::read_file(path);
    MSG_CAPTURE capture;
    const std::string bad_path = out_path("bad.ddb");
    // The step is over a 97th of the file, so at most 97 lengths are tried, from the empty file to
    // just short of the whole. The + 1 keeps the step above zero for a tiny file.
    for (std::size_t cut = 0; cut < good.size(); cut += good.size() / 97 + 1) {
        vxtest::write_file(bad_path, good.substr(0, cut));
        EXPECT_EQ(DBCM_DEVICE::read_from_pdb(bad_path.c_str()), nullptr) << cut;
    }
    EXPECT_TRUE(capture.has_debug("DBCM_DEVICE: Could not read device from device database"));
    // Flipped bytes: refused or read whole (a flip inside a name can still be sound).
    for (std::size_t at = 24; at < good.size(); at += good.size() / 211 + 1) {
        std::string bad = good;
        // The XOR changes two bits, so the byte always differs from the one written, whatever it
        // was.
        bad[at] = static_cast<char>(bad[at] ^ 0x21);
        vxtest::write_file(bad_path, bad);
        // Either result is accepted here. Deleting null does nothing, and a device that was read
        // is freed, so the loop checks that reading and destroying survive the damage.
        delete DBCM_DEVICE::read_from_pdb(bad_path.c_str());
    }
    // A failed write leaves the previous archive as it was.
    EXPECT_FALSE(DBCM_DEVICE::write_to_pdb(d.get(), "dbcm_out/no/such/dir/device.ddb"));
    EXPECT_EQ(vxtest::read_file(path), good);
    EXPECT_EQ(dbcmtest::internal_error_of([] { DBCM_DEVICE::write_to_pdb(nullptr, "x"); }), "device != NULL");
}

TEST(Persistence, ClassesAndLayoutHashes) {
    EXPECT_EQ(DBCM_COORDINATE::pdb_compute_body_hash(), 4050084736u) << "a constant without steps";
    EXPECT_EQ(VGL::NULL_DATA::pdb_compute_body_hash(), 2166136261u);
    EXPECT_EQ(VGL::NULL_COORD::pdb_compute_body_hash(), 2166136261u);
    // The other classes start from their start values and take one step per member.
    EXPECT_NE(DBCM_ATTRIBUTE::pdb_compute_body_hash(), 2465821844u);
    // The static function and the virtual one reached through an object must agree on the hash.
    EXPECT_EQ(DBCM_ATTRIBUTE::pdb_compute_body_hash(), DBCM_ATTRIBUTE().pdb_class_body_hash());
    for (const std::type_info* t : {&typeid(DBCM_ATTRIBUTE), &typeid(VGL::NULL_DATA), &typeid(VGL::NULL_COORD),
                                    &typeid(GEN_COORD), &typeid(DBCM_COORDINATE), &typeid(DBCM_INTENT),
                                    &typeid(DBCM_INTENT_INSTANCE), &typeid(DBCM_DEVICE)}) {
        // The class record is looked up by the type's runtime name, so every class in the list
        // must have been registered under it before this test runs.
        PDB_CLASS_INFO* info = PDB_CLASS_INFO::find(t->name());
        ASSERT_NE(info, nullptr) << t->name();
        EXPECT_NE(info->construct_fn(), nullptr);
    }
    // Each hash takes the steps of its member types from its start value.
    const unsigned sym3 = pdb_hash_type_step<BCM_SYMBOL>(
        pdb_hash_type_step<BCM_SYMBOL>(pdb_hash_type_step<BCM_SYMBOL>(2465821844u)));
    // Nested calls run from the inside out: three symbols, then a size of 4, then a pointer to the
    // bit table. A member added to the class needs its step added at the same place here.
    EXPECT_EQ(DBCM_ATTRIBUTE::pdb_compute_body_hash(),
              pdb_hash_pointer_step<VSYM_TABLE>(pdb_hash_size_step(sym3, 4)));
    EXPECT_EQ(DBCM_INTENT_INSTANCE::pdb_compute_body_hash(),
              pdb_hash_pointer_step<DBCM_INTENT>(pdb_hash_pointer_step<BCM_HPATH>(1488509485u)));
    EXPECT_EQ(GEN_COORD::pdb_compute_body_hash(), pdb_hash_type_step<VGL::BASIC_COORD>(3699401556u));
    using IDS = DBCM_INTENT::ID_MAP;
    // Read from the innermost call: the block pointer, the child map, the attribute map, two id
    // maps and last the version symbol.
    EXPECT_EQ(DBCM_INTENT::pdb_compute_body_hash(),
              pdb_hash_type_step<BCM_SYMBOL>(pdb_hash_type_step<IDS>(pdb_hash_type_step<IDS>(
                  pdb_hash_type_step<DBCM_INTENT::ATTRIBUTE_MAP>(pdb_hash_type_step<DBCM_INTENT::CHILD_MAP>(
                      pdb_hash_pointer_step<IHC_BLOCK>(926367414u)))))));
    unsigned h = pdb_hash_type_step<BCM_HPATH>(
        pdb_hash_pointer_step<IHC_BLOCK>(pdb_hash_type_step<BCM_SYMBOL>(2202078820u)));
    h = pdb_hash_type_step<DBCM_DEVICE::INTENT_MAP>(pdb_hash_type_step<DBCM_DEVICE::INTENT_MAP>(h));
    // Three maps of the same type follow one another, and each takes its own step.
    for (int i = 0; i < 3; ++i) h = pdb_hash_type_step<DBCM_DEVICE::INSTANCE_MAP>(h);
    h = pdb_hash_type_step<DBCM_DEVICE::RPI_MUX_MAP>(
        pdb_hash_type_step<DBCM_DEVICE::UID_MAP>(pdb_hash_type_step<DBCM_DEVICE::COORDINATE_MAP>(h)));
    EXPECT_EQ(DBCM_DEVICE::pdb_compute_body_hash(), h);
    // DBCM_COORDINATE may go into any kind of segment, and the coordinate test further down does
    // write it to both a ddb and a cdb one. The other two classes are each bound to one kind.
    EXPECT_EQ(PDB_CLASS_INFO::find(typeid(DBCM_COORDINATE).name())->segment_kind(), PDB_KIND_ANY);
    EXPECT_EQ(PDB_CLASS_INFO::find(typeid(GEN_COORD).name())->segment_kind(), PDB_KIND_CDB);
    EXPECT_EQ(PDB_CLASS_INFO::find(typeid(DBCM_DEVICE).name())->segment_kind(), PDB_KIND_DDB);
    // The memory initialiser came first.
    const std::vector<std::string> tags = mem_registered_module_tags();
    EXPECT_NE(std::find(tags.begin(), tags.end(), "DBCM"), tags.end());
    EXPECT_EQ(dbcmtest::internal_error_of([] { DBCM_COORDINATE().is_auto_match_pdb_xfr(nullptr, nullptr); }),
              "Auto-generation of DBCM_COORDINATE::is_auto_match_pdb_xfr is not enabled");
}

}  // namespace

namespace {

// Archives that read without error but hold an unsound model are refused
// whole: the reader answers null and frees everything it read.
struct UNSOUND_CASE {
    // One way to spoil a sound model: a text for the test output and a function that changes the
    // device after it was built.
    const char* what;
    void (*spoil)(DBCM_DEVICE&);
};
// GoogleTest finds this function through the parameter's namespace and prints the text instead of
// the raw bytes of the struct.
void PrintTo(const UNSOUND_CASE& c, std::ostream* os) { *os << c.what; }
class UnsoundIntent : public ::testing::TestWithParam<UNSOUND_CASE> {};

TEST_P(UnsoundIntent, IsRefused) {
    std::unique_ptr<DBCM_DEVICE> d = dbcmtest::make_device();
    // The damage is done in memory and then written as usual. Writing has to succeed, so the
    // refusal can only come from the checks made on reading.
    GetParam().spoil(*d);
    const std::string path = out_path("unsound.ddb");
    ASSERT_TRUE(DBCM_INTENT::write_to_pdb(d->get_intent(BCM_SYMBOL("lab")), path.c_str()));
    // Created after the write, so the last message captured belongs to the read.
    MSG_CAPTURE capture;
    EXPECT_EQ(DBCM_INTENT::read_from_pdb(path.c_str()), nullptr);
    // This has to be an ASSERT: back() on an empty list of messages would be undefined.
    ASSERT_FALSE(capture.posted().empty());
    EXPECT_NE(capture.posted().back().text.find("is refused"), std::string::npos) << capture.posted().back().text;
    // The device archive of the same model is refused too.
    ASSERT_TRUE(DBCM_DEVICE::write_to_pdb(d.get(), path.c_str()));
    EXPECT_EQ(DBCM_DEVICE::read_from_pdb(path.c_str()), nullptr);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, UnsoundIntent,
    ::testing::Values(
        UNSOUND_CASE{"an intent below itself",
                     [](DBCM_DEVICE& d) {
                         // lut already lies below le, and le below lab, so making lab a child of
                         // lut closes a circle. Anything that walks down the children would never
                         // come to an end in it.
                         DBCM_INTENT* lut = d.get_intent(BCM_SYMBOL("lut"));
                         lut->add_child(d.get_intent(BCM_SYMBOL("lab")), VSYM("loop"));
                     }},
        UNSOUND_CASE{"a CUSTOM attribute without table",
                     [](DBCM_DEVICE& d) {
                         DBCM_ATTRIBUTE* a = DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL("x"), 3);
                         d.add_attribute(BCM_SYMBOL("lab"), a);
                         // A DIRECT attribute has no bit table. Changing its type only after it
                         // was added yields a CUSTOM one without the table it needs.
                         a->set_type(DBCM_ATTRIBUTE::CUSTOM);
                     }},
        UNSOUND_CASE{"an attribute filed under another name",
                     [](DBCM_DEVICE& d) {
                         DBCM_ATTRIBUTE* a = DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL("x"), 3);
                         d.add_attribute(BCM_SYMBOL("le"), a);
                         // The map still files the attribute under x while it calls itself y. It
                         // sits on le although lab is the root being written, so the check has to
                         // reach the intents below the root.
                         a->set_name(BCM_SYMBOL("y"));
                     }}),
    vxtest::CASE_INDEX_NAME());

}  // namespace

namespace {

// Writes one root of class T into a segment of `info` and reads it back.
template <class T>
std::unique_ptr<T> round_trip(T* root, const PDB_SEGMENT_INFO& info, const char* extension) {
    const std::string path = out_path(std::string("root.") + extension);
    {
        // The inner block ends the life of the writer and then of the archive, in reverse order of
        // creation, before the same file is opened for reading.
        PDB_ARCHIVE archive(path.c_str());
        PDB_SEGMENT_WRITER writer(archive, info, "", extension);
        EXPECT_TRUE(pdb_write_root(writer, root, 9, CLW_COMPRESSION_NONE));
    }
    PDB_ARCHIVE archive(path.c_str());
    PDB_SEGMENT_READER reader(archive, info, "", extension);
    // Starts as null, and the check below does not stop the function, so after a failed read the
    // callers rely on their own null check.
    T* back = nullptr;
    EXPECT_TRUE(pdb_read_root(reader, back));
    return std::unique_ptr<T>(back);
}

TEST(Persistence, CoordinatesKeepEveryField) {
    // A coordinate that was never set must come back equal to a default one, so the unset state
    // survives the archive too.
    DBCM_COORDINATE unset;
    std::unique_ptr<DBCM_COORDINATE> a = round_trip(&unset, PDB_DDB_SEG_BASE::s_segment_info, "ddb");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(*a, DBCM_COORDINATE());
    // Negative values and both ends of the signed 16-bit range would show a lost sign or a field
    // cut too short.
    DBCM_COORDINATE set(-7, 4095, 32767, -32768);
    std::unique_ptr<DBCM_COORDINATE> b = round_trip(&set, PDB_CDB_SEG_BASE::s_segment_info, "cdb");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(*b, set);
    // Four different values with alternating signs, so that swapped fields cannot go unnoticed.
    GEN_COORD g(1, -2, 3, -4);
    std::unique_ptr<GEN_COORD> c = round_trip(&g, PDB_CDB_SEG_BASE::s_segment_info, "cdb");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(*c, g);
}

}  // namespace

namespace {

TEST(IntentArchive, AnIntentWhoseNameIsTakenStaysOwnedByTheDevice) {
    std::unique_ptr<DBCM_DEVICE> d = dbcmtest::make_device();
    const std::string path = out_path("lab.ddb");
    ASSERT_TRUE(DBCM_INTENT::write_to_pdb(d->get_intent(BCM_SYMBOL("lab")), path.c_str()));
    DBCM_INTENT* mine = d->get_intent(BCM_SYMBOL("lab"));
    // Held as a plain pointer because the import below hands it to the device. From then on the
    // test must not delete it.
    DBCM_INTENT* read = DBCM_INTENT::read_from_pdb(path.c_str());
    ASSERT_NE(read, nullptr);
    // The import reports success although lab, le and lut are all taken; what was there keeps its
    // place.
    EXPECT_TRUE(d->import_intent(read, true));
    EXPECT_EQ(d->get_intent(BCM_SYMBOL("lab")), mine) << "the intent there stays";
    // lab, le, lut, ram, pair and cell: nothing was added to the list, although the device now
    // also owns what was read.
    EXPECT_EQ(d->num_intents(), 6u);
    // The same pointer is offered again. The device must not record it twice, since it would then
    // free it twice.
    EXPECT_TRUE(d->import_intent(read, false)) << "a second import of the same intent changes nothing";
    // The device frees the read intent, the intents below it and their blocks
    // (the sanitizer build checks that nothing leaks).
}

}  // namespace
