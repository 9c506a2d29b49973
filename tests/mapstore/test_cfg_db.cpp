// Layer databases (records by path, ownership, modules) and the manager
// (layer slots, atom locations and layers, global ids and top-level
// locations over a synthetic place-block graph).
#include <gtest/gtest.h>

#include "mapstore_test_support.h"

namespace {

using mstest::internal_error_of;

// Destroying the manager matters even in tests that never ask for one, because adding an atom to a
// record creates it behind the scenes.
class CfgDbTest : public ::testing::Test {
protected:
    void TearDown() override { U2B2_CFG_DB_MANAGER::destroy_instance(); }
};

TEST_F(CfgDbTest, RecordsByPathWithTheirModules) {
    U2B2_CFG_DB db;
    auto* first = new U2B2_CONFIG(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
    auto* second = new U2B2_CONFIG(BCM_SYMBOL("m10k"), BCM_SYMBOL("m10k_block"));
    // Registers the record in the manager, which this call creates. Later lookups by atom id show
    // whether each record is still alive, without touching a pointer that may have been freed.
    first->add_atom(1);
    second->add_atom(2);
    EXPECT_FALSE(db.config_exists(BCM_SYMBOL("x1y1")));
    // config_exists is the query for a path that may be missing; get_config treats a missing path
    // as an internal error.
    EXPECT_EQ(internal_error_of([&] { db.get_config(BCM_SYMBOL("x1y1")); }), "iter != m_path_to_config_map.end()");
    db.add_config(BCM_SYMBOL("x1y1"), first);
    db.add_config(BCM_SYMBOL("x1y1"), second);  // the map keeps the first; the database owns both
    EXPECT_EQ(db.get_config(BCM_SYMBOL("x1y1")), first);
    EXPECT_TRUE(db.has_configs_of_type(BCM_SYMBOL("lab")));
    EXPECT_TRUE(db.has_configs_of_type(BCM_SYMBOL("m10k"))) << "the second record's module is indexed";
    EXPECT_FALSE(db.has_configs_of_type(BCM_SYMBOL("la_lab"))) << "by module, not by block type";
    // Two records were added under one path, but iteration goes by path and so meets just the
    // first.
    EXPECT_EQ(std::distance(db.begin(), db.end()), 1);
    // A path element made by a lookup elsewhere has no record.
    db.add_config(BCM_SYMBOL("empty"), nullptr);
    // A path mapped to null still counts as existing, so config_exists does not promise a usable
    // record. cleanup has to cope with the null entry as well.
    EXPECT_TRUE(db.config_exists(BCM_SYMBOL("empty")));
    // Without an argument cleanup drops all paths and deletes all records, including the second
    // one, which no path leads to. The database object itself stays usable, and its destructor at
    // the end of the test finds no records left.
    db.cleanup();
    EXPECT_FALSE(db.config_exists(BCM_SYMBOL("x1y1")));
    EXPECT_FALSE(db.has_configs_of_type(BCM_SYMBOL("lab")));
    U2B2_CFG_DB_MANAGER* m = U2B2_CFG_DB_MANAGER::get_instance();
    EXPECT_EQ(m->get_config(1), nullptr);
    EXPECT_EQ(m->get_config(2), nullptr) << "the shadowed record was deleted too";
}

TEST_F(CfgDbTest, ARecordUnderTwoPathsIsDeletedOnce) {
    auto* db = new U2B2_CFG_DB();
    auto* shared = new U2B2_CONFIG(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
    auto* other = new U2B2_CONFIG(BCM_SYMBOL("dsp"), BCM_SYMBOL("dsp_block"));
    db->add_config(BCM_SYMBOL("p1"), shared);
    db->add_config(BCM_SYMBOL("p2"), shared);
    db->add_config(BCM_SYMBOL("p3"), other);
    // With a type given, cleanup selects records by block type, unlike has_configs_of_type, which
    // goes by module. Both paths of the shared record have to go, while its memory is freed once;
    // the DSP record keeps its path and its owner.
    db->cleanup(BCM_SYMBOL("la_lab"));
    EXPECT_FALSE(db->config_exists(BCM_SYMBOL("p1")));
    EXPECT_FALSE(db->config_exists(BCM_SYMBOL("p2")));
    EXPECT_TRUE(db->config_exists(BCM_SYMBOL("p3")));
    delete db;  // deletes `other`; the sanitizer build checks for double deletes and leaks
}

// get_or_create on the layers in turn: slots after each call.
TEST_F(CfgDbTest, LayerSlotsGrowByHalf) {
    U2B2_CFG_DB_MANAGER* m = U2B2_CFG_DB_MANAGER::create_instance();
    EXPECT_EQ(internal_error_of([] { U2B2_CFG_DB_MANAGER::create_instance(); }), "Cannot create singleton twice");
    EXPECT_EQ(U2B2_CFG_DB_MANAGER::get_or_create_instance(), m);
    // The slot counts fit layer + layer / 2 + 1 with integer division: layer 0 gives 1, layer 1
    // gives 2, layer 2 gives 4 and layer 4 gives 4 + 2 + 1 = 7. Layer 3 then already lies inside
    // the 7 slots, so asking for it makes a database without growing the array.
    const std::pair<unsigned, std::size_t> steps[] = {{0, 1}, {1, 2}, {2, 4}, {4, 7}, {3, 7}};
    for (const auto& s : steps) {
        EXPECT_NE(m->get_or_create(s.first), nullptr);
        EXPECT_EQ(m->get_num_layer_slots(), s.second) << "layer " << s.first;
    }
    U2B2_CFG_DB* db = m->get_or_create(3);
    EXPECT_EQ(m->get_or_create(3), db);
    db->add_config(BCM_SYMBOL("p"), new U2B2_CONFIG(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab")));
    // Deletes the layer's database together with the record added above and empties the slot. The
    // number of slots stays, and the next get_or_create puts a fresh database without that path
    // there.
    m->destroy(3);
    m->destroy(3);   // an empty slot
    m->destroy(50);  // beyond the slots
    EXPECT_EQ(m->get_num_layer_slots(), 7u);
    EXPECT_FALSE(m->get_or_create(3)->config_exists(BCM_SYMBOL("p")));
}

TEST_F(CfgDbTest, AtomsMoveBetweenLayers) {
    U2B2_CFG_DB_MANAGER* m = U2B2_CFG_DB_MANAGER::get_or_create_instance();
    EXPECT_EQ(m->get_num_layers(), 0u);
    // Layer -1 marks an invalid location, and this is the answer for an atom without one.
    // get_global_id has no such answer and raises an internal error instead.
    EXPECT_EQ(m->get_location(7, false), GEN_COORD(0, 0, 0, -1));
    EXPECT_EQ(internal_error_of([&] { m->get_global_id(7, false); }),
              "Location not found for atom id 7, call set_atom_locations first.");
    // The invalid marker cannot be stored; taking an atom's location away is the job of
    // clear_location.
    EXPECT_EQ(internal_error_of([&] { m->set_location(7, GEN_COORD(1, 1, 1, -1)); }), "!location.is_invalid()");
    m->set_location(7, GEN_COORD(1, 2, 3, 1));
    m->set_location(8, GEN_COORD(1, 2, 4, 3));
    // The count is the highest layer used plus one, here 3 + 1, and not the number of layers that
    // hold atoms. Layers 0 and 2 were never used and answer null, while an index at or past the
    // count is an internal error.
    EXPECT_EQ(m->get_num_layers(), 4u);
    EXPECT_EQ(m->get_atoms_on_layer(0), nullptr);
    EXPECT_EQ(m->get_atoms_on_layer(2), nullptr);
    EXPECT_EQ(internal_error_of([&] { m->get_atoms_on_layer(4); }), "layer_id < m_atom_ids_by_layer.size()");
    // A move has to update three places: the stored location, the set of the old layer and the set
    // of the new one. A stale entry in layer 1 would list the atom twice.
    m->set_location(7, GEN_COORD(5, 6, 0, 0));
    EXPECT_EQ(m->get_location(7, false), GEN_COORD(5, 6, 0, 0));
    EXPECT_EQ(m->get_atoms_on_layer(1)->count(7), 0u);
    EXPECT_EQ(m->get_atoms_on_layer(0)->count(7), 1u);
    EXPECT_EQ(m->get_num_layers(), 4u) << "the layers never shrink on a move";
    m->clear_location(8);
    m->clear_location(8);
    // A layer that once held atoms keeps an empty set, whereas an unused one answers null, so
    // callers have to handle both. The second clear above shows that clearing a missing location
    // does nothing.
    EXPECT_TRUE(m->get_atoms_on_layer(3)->empty());
    EXPECT_EQ(m->get_location(8, false), GEN_COORD(0, 0, 0, -1));
    m->clear_all_locations();
    EXPECT_EQ(m->get_num_layers(), 0u);
    EXPECT_EQ(m->get_location(7, false), GEN_COORD(0, 0, 0, -1));
}

// Blocks: 10 at (1, 1, 0) inside 20 at (1, 0, 0); 30 at (4, 4, 0) alone.
TEST_F(CfgDbTest, TopLevelLocationsAndGlobalIds) {
    mstest::CURRENT_DEVICE current;
    current.place->add_block(10, 1, 1, 0);
    current.place->add_block(20, 1, 0, 0);
    current.place->add_block(30, 4, 4, 0);
    // The child comes first and the parent second. Block 30 gets no parent and is therefore its
    // own top level.
    current.place->get_hierarchy_info()->set_parent(10, 20);
    // Just the two top-level blocks get a location on the die, because those are the ids whose
    // positions the top-level queries below need.
    current.die->set_location(20, 1, 0, 0);
    current.die->set_location(30, 4, 4, 0);
    U2B2_CFG_DB_MANAGER* m = U2B2_CFG_DB_MANAGER::get_or_create_instance();
    // Atom 1 at (1, 1, 0) finds block 10; going up leads to block 20, whose location is (1, 0, 0).
    // The layer 2 does not come from the graph, so the top-level answer is (1, 0, 0) on layer 2.
    m->set_location(1, GEN_COORD(1, 1, 0, 2));
    m->set_location(2, GEN_COORD(4, 4, 0, 0));
    EXPECT_EQ(m->get_global_id(1, false), 10u);
    EXPECT_EQ(m->get_global_id(1, true), 20u);
    EXPECT_EQ(m->get_global_id(2, true), 30u);
    EXPECT_EQ(m->get_location(1, true), GEN_COORD(1, 0, 0, 2)) << "the layer stays the stored one";
    EXPECT_EQ(m->get_location(2, true), GEN_COORD(4, 4, 0, 0));
    EXPECT_EQ(m->get_location(1, false), GEN_COORD(1, 1, 0, 2));
}

// The flags build on each other: a die needs a device and place information needs a die. Each case
// lacks one more link of the chain, and the text names the first link found missing.
struct MISSING_CASE {
    bool device, die, place;
    const char* text;
};
class MissingPlaceInfo : public ::testing::TestWithParam<MISSING_CASE> {
protected:
    void TearDown() override { U2B2_CFG_DB_MANAGER::destroy_instance(); }
};
TEST_P(MissingPlaceInfo, IsAnInternalErrorNamingTheStep) {
    const MISSING_CASE& c = GetParam();
    std::unique_ptr<mstest::CURRENT_DEVICE> current;
    // In the first case the pointer stays empty and no device is made current. The object has to
    // live through all the queries, because its destructor clears the current device.
    if (c.device) current.reset(new mstest::CURRENT_DEVICE(c.die, c.place));
    U2B2_CFG_DB_MANAGER* m = U2B2_CFG_DB_MANAGER::get_or_create_instance();
    m->set_location(1, GEN_COORD(1, 1, 0, 0));
    EXPECT_EQ(internal_error_of([&] { m->get_location(1, true); }), c.text);
    // The global id needs the place graph even when the top level is not asked for. Storing a
    // location and reading it back untranslated work without any device, as the line before and
    // the last check show.
    EXPECT_EQ(internal_error_of([&] { m->get_global_id(1, false); }), c.text);
    EXPECT_EQ(m->get_location(1, false), GEN_COORD(1, 1, 0, 0));
}
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingPlaceInfo,
    ::testing::Values(MISSING_CASE{false, false, false, "There is no current device to locate atoms on"},
                      MISSING_CASE{true, false, false, "The current device has no die information"},
                      MISSING_CASE{true, true, false, "The current device's die has no place information"}),
    vxtest::CASE_INDEX_NAME());

TEST_F(CfgDbTest, ADieThatIsNoRoutingGraphDie) {
    // A complete die of another class. The device and die lookups succeed, so the query gets as
    // far as the check of the die's type.
    struct OTHER_DIE : DEV_DIE_INFO {
        OTHER_DIE() : DEV_DIE_INFO(new DEV_DIE_INFO_BODY()) {}
        const DEV_ELEMENT_DESC* get_element_desc_of_gid(unsigned) const override { return nullptr; }
        void get_location_of_gid(unsigned, DEV_LOCATION*) const override {}
        std::string get_icd_name(unsigned, int) const override { return ""; }
    };
    DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
    body->set_die_info(new OTHER_DIE());
    DEV_DEVICE device(body);
    DMGR_UTILITY::set_current_device(&device);
    U2B2_CFG_DB_MANAGER* m = U2B2_CFG_DB_MANAGER::get_or_create_instance();
    m->set_location(1, GEN_COORD(1, 1, 0, 0));
    EXPECT_EQ(internal_error_of([&] { m->get_global_id(1, true); }),
              "The current device's die is not a routing-graph die");
    // The device is a local object, so the global pointer has to be cleared before the function
    // ends. The fixture's TearDown destroys the manager but does not touch the current device.
    DMGR_UTILITY::set_current_device(nullptr);
}

TEST_F(CfgDbTest, DestroyingTheManagerDeletesLayersAndRecords) {
    U2B2_CFG_DB_MANAGER* m = U2B2_CFG_DB_MANAGER::create_instance();
    auto* r = new U2B2_CONFIG(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
    r->add_atom(5);
    m->get_or_create(2)->add_config(BCM_SYMBOL("p"), r);
    m->set_location(5, GEN_COORD(0, 0, 0, 2));
    // One call takes down the manager, its layer databases and their records. A record also drops
    // its atoms from the manager's map when it dies, and that must not create a new manager while
    // the old one is going away.
    U2B2_CFG_DB_MANAGER::destroy_instance();
    EXPECT_EQ(U2B2_CFG_DB_MANAGER::get_instance(), nullptr) << "no manager is left behind by the records";
    m = U2B2_CFG_DB_MANAGER::get_or_create_instance();
    EXPECT_EQ(m->get_config(5), nullptr);
    // Setting null for an atom without an entry is allowed, and so is clearing the map afterwards;
    // lookups still answer null.
    m->set_config(5, nullptr);
    m->clear_all_id_to_configs();
    EXPECT_EQ(m->get_config(5), nullptr);
}

}  // namespace
