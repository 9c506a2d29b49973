// mapdirector: the module registry over test registrars (disabled keys,
// twice, duplicates, no module), the director over a small design with a
// recording module (layers, the skip rule, layer chips of a second run, the
// dump counter, a second run over unplaced carry chains), the mapping
// context, and the texts of ::vornexa::u2b2_core in each state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dbcm_db.h"
#include "diagpost.h"
#include "routingnetlist.h"
#include "scriptbind.h"
#include "startupopts.h"
#include "u2b2_blc_walker.h"
#include "u2b2_cdb_tcl_impl.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_config_creator_module.h"
#include "u2b2_context_manager.h"
#include "u2b2_director.h"
#include "u2b2_director_debug.h"
#include "u2b2_mapping_test_support.h"
#include "u2b2_memory_tables.h"
#include "u2b2_module.h"
#include "u2b2_qm_lab_config_creator_module.h"
#include "u2b2_qm_ioregdqs_translator_module.h"
#include "u2b2_qm_lab_translator_module.h"
#include "u2b2_qm_m10k_config_creator_module.h"
#include "u2b2_qm_m10k_translator_module.h"
#include "u2b2_xj_dcm_translator_module.h"
#include "u2b2_xj_dsp_translator_module.h"
#include "u2b2_xj_fp_dsp_translator_module.h"
#include "u2b2_xj_hssi_translator_module.h"
#include "u2b2_xj_io48tile_translator_module.h"
#include "u2b2_xj_lab_translator_module.h"
#include "u2b2_xj_lutram_translator_module.h"
#include "u2b2_xj_m20k_translator_module.h"
#include "u2b2_xj_uib_translator_module.h"
#include "dbcm_attribute.h"
#include "dbcm_chip.h"
#include "dbcm_instance.h"
#include "cellgenapi.h"
#include "u2b2_logical_port.h"
#include "u2b2_netlist_factory.h"
#include "vtl_bool_vector_sys.h"

namespace {

using u2test::MAP_ENV;

// An empty result means that fn raised no internal error, which is why tests compare with "" to
// demand success. Exceptions of other types are not caught here and end the test as failures.
std::string internal_error_of(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text();
    }
    return "";
}

// Everything the recording module's parts are asked, one line per call.
std::vector<std::string> g_calls;
// Goes up in the constructors and down in the destructors of the recording parts. A value of 0
// after unregistering or deleting a module proves that both of its parts were deleted with it.
int g_parts_alive = 0;
// While set, the recording translator throws in place of logging. It is shared by all tests of the
// process, so whoever sets it has to clear it again before the next run.
bool g_fail_translate = false;

// Makes one record per "la_lab" instance and logs the later steps into g_calls. It reads its
// module through get_module(), so create_configs needs a creator that was already joined to a
// module by U2B2_MODULE::create.
class RECORDING_CREATOR : public U2B2_CONFIG_CREATOR_MODULE {
public:
    explicit RECORDING_CREATOR(bool on_empty) : m_on_empty(on_empty) { ++g_parts_alive; }
    ~RECORDING_CREATOR() override { --g_parts_alive; }
    void create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) override {
        // Other instance types get no record. The name check keeps a second offer of the same
        // instance from adding a second record under one name.
        if (instance->get_type() != BCM_SYMBOL("la_lab") || db->config_exists(instance->get_name())) return;
        U2B2_CONFIG* config = new U2B2_CONFIG(get_module()->get_type(), instance->get_type());
        config->set_hpath(instance->get_path());
        db->add_config(instance->get_name(), config);
    }
    void populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY*, const DBCM_DEVICE*) override {
        record("populate", config);
    }
    void port_map_timing(U2B2_PORT_MAP_DB*, const U2B2_CONFIG* config, const DBCM_CHIP*) override {
        record("timing", config);
    }
    void port_map_top_level(U2B2_PORT_MAP_DB*, const U2B2_CONFIG* config, const DBCM_CHIP*) override {
        record("top", config);
    }
    void rpi_map(const U2B2_PORT_MAP_DB*, const U2B2_CONFIG* config, DBCM_CHIP*) override { record("rpi", config); }
    // Decides whether a record without atoms is processed in an ordinary run. s_alpha leaves it
    // false, so the director tests see empty records skipped unless the run's arguments ask for
    // them.
    bool run_on_empty_blocks() const override { return m_on_empty; }

    // Static so that the translator can log in the same format. Atoms 3 on the first LAB give
    // "populate LAB_X1_Y0 [ 3 ]", and a record without atoms gives "populate LAB_X2_Y0 [ ]", with
    // one blank between the brackets. The tests compare these texts exactly.
    static void record(const char* step, const U2B2_CONFIG* config) {
        std::string line = std::string(step) + " " + config->get_hpath()->get_symbol().cname() + " [";
        for (unsigned atom : *config) line += " " + std::to_string(atom);
        g_calls.push_back(line + " ]");
    }

private:
    bool m_on_empty;
};

class RECORDING_TRANSLATOR : public U2B2_TRANSLATOR_MODULE {
public:
    RECORDING_TRANSLATOR() { ++g_parts_alive; }
    ~RECORDING_TRANSLATOR() override { --g_parts_alive; }
    // Each atom into the record of the instance at its top-level location.
    void group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST*, const DBCM_DEVICE* device,
                     U2B2_CFG_DB* db) override {
        for (unsigned atom : *atoms) {
            // The location comes from the configuration database manager and not from the atom, so
            // it also covers atoms that had no placement in the netlist and were given one during
            // the run, such as atom 5.
            const GEN_COORD c = U2B2_CFG_DB_MANAGER::get_instance()->get_location(atom, true);
            const DBCM_INTENT_INSTANCE* instance =
                device->get_instance(DBCM_COORDINATE(c.get_x(), c.get_y(), c.get_z(), -1));
            // An atom whose location has no instance, or whose instance has no record, is left out
            // without an error. It would then show up in no line of the log.
            if (instance && db->config_exists(instance->get_name()))
                db->get_config(instance->get_name())->add_atom(atom);
        }
    }
    void translate(U2B2_CONFIG* config, DBCM_CHIP*) override {
        // Thrown before the record is logged, so a failed translation leaves the populate lines in
        // g_calls but no translate line.
        if (g_fail_translate) VX_INTERNAL_ERROR("translation failed");
        RECORDING_CREATOR::record("translate", config);
    }
};

// A registrar of the test: the module `key` for the families it names.
class TEST_REGISTRAR : public U2B2_MODULE_REGISTRAR {
public:
    TEST_REGISTRAR(const char* key, std::vector<int> families, bool on_empty = false)
        : m_key(key), m_families(std::move(families)), m_on_empty(on_empty) {}
    // A null result tells the registry that this registrar has nothing for the family. Otherwise
    // each call builds a new module with two new parts, and deleting the module deletes both.
    U2B2_MODULE* create(DEV_FAMILY_ENUM family) override {
        for (int f : m_families)
            if (f == static_cast<int>(family))
                return U2B2_MODULE::create(BCM_SYMBOL(m_key), new RECORDING_CREATOR(m_on_empty),
                                           new RECORDING_TRANSLATOR());
        return nullptr;
    }

private:
    const char* m_key;
    std::vector<int> m_families;
    bool m_on_empty;
};

// Family 41 is the test device's; 10 makes two modules of one key; 77 has none.
TEST_REGISTRAR s_alpha("alpha", {8, 41});
TEST_REGISTRAR s_beta("beta", {8});
TEST_REGISTRAR s_gamma("gamma", {8});
// The registry lists registrars in the order they are defined here, after the library's twelve:
// alpha at 12, beta at 13, gamma at 14 and the two "dup" ones at 15 and 16. A test below checks
// positions 12 and 16 and the total of 17, so adding or moving a registrar means changing it too.
TEST_REGISTRAR s_dup1("dup", {10});
TEST_REGISTRAR s_dup2("dup", {10});

// Joins the keys with blanks in the registry's own iteration order, without sorting them. The
// comparison with the expected text thereby checks the order as well as the set; no loaded module
// gives "".
std::string loaded_keys() {
    std::string keys;
    const U2B2_MODULE_REGISTRY* r = U2B2_MODULE_REGISTRY::get_instance();
    for (auto it = r->module_begin(); it != r->module_end(); ++it) keys += std::string(keys.empty() ? "" : " ") +
                                                                         it->first.cname();
    return keys;
}

struct DISABLE_CASE {
    const char* name;
    const char* value;  // null: the key is unset
    int family;
    const char* loaded;
};

class ModuleRegistry : public testing::TestWithParam<DISABLE_CASE> {
protected:
    // Runs even when the test body stops early. The registry and the configuration key outlive a
    // single test, and modules left loaded would make the next register_modules fail as a second
    // registration.
    void TearDown() override {
        U2B2_MODULE_REGISTRY::get_instance()->unregister_modules();
        cfg_test_clear_value("u2b2_module_disable");
    }
};

TEST_P(ModuleRegistry, LoadsTheFamilysModulesInKeyOrderMinusTheDisabledKeys) {
    const DISABLE_CASE& c = GetParam();
    // A null value leaves the key unset, while "" sets it to an empty text. The cases "Unset" and
    // "Empty" keep the two apart and expect the same modules from both.
    if (c.value) cfg_test_set_value("u2b2_module_disable", c.value);
    U2B2_MODULE_REGISTRY* registry = U2B2_MODULE_REGISTRY::get_instance();
    registry->register_modules(static_cast<DEV_FAMILY_ENUM>(c.family));
    EXPECT_EQ(c.loaded, loaded_keys());
    // TearDown unregisters once more, so unregistering an already empty registry has to be
    // harmless.
    registry->unregister_modules();
    EXPECT_EQ(0, g_parts_alive);
    EXPECT_EQ(0u, registry->num_modules());
}

// The expected keys stand in alphabetical order whatever order the registrars have. "gamma,alpha"
// removes both keys although they are listed in reverse, blanks and tabs around a key are dropped,
// and unknown or empty entries remove nothing. Keys match as a whole: disabling "dsp" leaves
// "fp_dsp" loaded, and the other way round.
const DISABLE_CASE kDisableCases[] = {
    {"Unset", nullptr, 8, "alpha beta gamma ioregdqs lab m10k"},
    {"Empty", "", 8, "alpha beta gamma ioregdqs lab m10k"},
    {"TwoKeys", "gamma,alpha", 8, "beta ioregdqs lab m10k"},
    {"BlanksTrimmed", "  beta , lab\t", 8, "alpha gamma ioregdqs m10k"},
    {"UnknownKey", "nosuch", 8, "alpha beta gamma ioregdqs lab m10k"},
    {"OnlyCommas", ",,", 8, "alpha beta gamma ioregdqs lab m10k"},
    {"OtherFamily", "beta", 41, "alpha dcm dsp fp_dsp hssi io48tile lab m20k mlab uib"},
    {"NoModuleForFamily", nullptr, 77, ""},
    {"DisableEveryModule", "alpha,dcm,dsp,fp_dsp,hssi,io48tile,lab,m20k,mlab,uib", 41, ""},
    {"DisableTheCaldrixLogicBlock", "lab", 41, "alpha dcm dsp fp_dsp hssi io48tile m20k mlab uib"},
    {"DisableTheCaldrixDspBlock", "dsp", 41, "alpha dcm fp_dsp hssi io48tile lab m20k mlab uib"},
    {"DisableTheFloatingPointDspBlock", "fp_dsp", 41, "alpha dcm dsp hssi io48tile lab m20k mlab uib"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ModuleRegistry, testing::ValuesIn(kDisableCases),
                         [](const testing::TestParamInfo<DISABLE_CASE>& i) { return std::string(i.param.name); });

TEST(ModuleRegistryErrors, TwiceDuplicatesUnknownModulesAndTheRegistrarOrder) {
    U2B2_MODULE_REGISTRY* registry = U2B2_MODULE_REGISTRY::get_instance();
    // The library's registrars first (made at its load), then those of the test.
    ASSERT_EQ(17u, registry->registrars().size());
    // The twelve registrars of the library in the order the registry asks them, UIB last.
    const std::vector<bool (*)(const U2B2_MODULE_REGISTRAR*)> library_order = {
        [](const U2B2_MODULE_REGISTRAR* r) { return dynamic_cast<const U2B2_QM_LAB_REGISTRAR*>(r) != nullptr; },
        [](const U2B2_MODULE_REGISTRAR* r) { return dynamic_cast<const U2B2_QM_IOREGDQS_REGISTRAR*>(r) != nullptr; },
        [](const U2B2_MODULE_REGISTRAR* r) { return dynamic_cast<const U2B2_XJ_DCM_REGISTRAR*>(r) != nullptr; },
        [](const U2B2_MODULE_REGISTRAR* r) { return dynamic_cast<const U2B2_XJ_HSSI_REGISTRAR*>(r) != nullptr; },
        [](const U2B2_MODULE_REGISTRAR* r) { return dynamic_cast<const U2B2_QM_M10K_REGISTRAR*>(r) != nullptr; },
        [](const U2B2_MODULE_REGISTRAR* r) { return dynamic_cast<const U2B2_XJ_M20K_REGISTRAR*>(r) != nullptr; },
        [](const U2B2_MODULE_REGISTRAR* r) { return dynamic_cast<const U2B2_XJ_LAB_REGISTRAR*>(r) != nullptr; },
        [](const U2B2_MODULE_REGISTRAR* r) { return dynamic_cast<const U2B2_XJ_LUTRAM_REGISTRAR*>(r) != nullptr; },
        [](const U2B2_MODULE_REGISTRAR* r) { return dynamic_cast<const U2B2_XJ_IO48TILE_REGISTRAR*>(r) != nullptr; },
        [](const U2B2_MODULE_REGISTRAR* r) { return dynamic_cast<const U2B2_XJ_DSP_REGISTRAR*>(r) != nullptr; },
        [](const U2B2_MODULE_REGISTRAR* r) { return dynamic_cast<const U2B2_XJ_FP_DSP_REGISTRAR*>(r) != nullptr; },
        [](const U2B2_MODULE_REGISTRAR* r) { return dynamic_cast<const U2B2_XJ_UIB_REGISTRAR*>(r) != nullptr; },
    };
    // Checks the type at each position, so a swap of two registrars is reported with its place,
    // counted from 1. Later tests rely on this order: they take registrars()[0] as the logic-block
    // registrar and registrars()[4] as the M10K one.
    for (size_t i = 0; i < library_order.size(); ++i)
        EXPECT_TRUE(library_order[i](registry->registrars()[i])) << "registrar " << i + 1;
    EXPECT_EQ(&s_alpha, registry->registrars()[12]);
    EXPECT_EQ(&s_dup2, registry->registrars()[16]);

    registry->register_modules(static_cast<DEV_FAMILY_ENUM>(8));
    // The refused second call must leave the first registration usable: it is then unregistered
    // normally, and registering the same family works again.
    EXPECT_EQ("Cannot register modules twice in a compile",
              internal_error_of([&] { registry->register_modules(static_cast<DEV_FAMILY_ENUM>(8)); }));
    registry->unregister_modules();
    registry->register_modules(static_cast<DEV_FAMILY_ENUM>(8));  // again after unregistering
    EXPECT_TRUE(registry->module_is_loaded(BCM_SYMBOL("beta")));
    registry->unregister_modules();

    cfg_test_set_value("u2b2_module_disable", "beta");
    registry->register_modules(static_cast<DEV_FAMILY_ENUM>(8));
    // A disabled module is not merely inactive but absent: module_is_loaded answers false and
    // get_module raises an error naming the key.
    EXPECT_FALSE(registry->module_is_loaded(BCM_SYMBOL("beta")));
    EXPECT_EQ("Could not find module 'beta'", internal_error_of([&] { registry->get_module(BCM_SYMBOL("beta")); }));
    registry->unregister_modules();
    cfg_test_clear_value("u2b2_module_disable");

    // Registration stops part-way here, with one "dup" module already accepted. After
    // unregistering, the count of living parts has to be 0, so neither the accepted module nor the
    // refused one may leak its creator or translator.
    EXPECT_EQ("Cannot register two modules of type 'dup'",
              internal_error_of([&] { registry->register_modules(static_cast<DEV_FAMILY_ENUM>(10)); }));
    registry->unregister_modules();
    EXPECT_EQ(0, g_parts_alive);
}

TEST(Module, JoinsItsPartsAndDeletesBoth) {
    auto* creator = new RECORDING_CREATOR(true);
    auto* translator = new RECORDING_TRANSLATOR();
    U2B2_MODULE* module = U2B2_MODULE::create(BCM_SYMBOL("alpha"), creator, translator);
    // Both parts get a pointer back to their module as they are joined. RECORDING_CREATOR needs it
    // to put the module's key into new records.
    EXPECT_EQ(module, creator->get_module());
    EXPECT_EQ(module, translator->get_module());
    EXPECT_EQ(creator, module->get_config_creator_module());
    EXPECT_EQ(translator, module->get_translator_module());
    // The module takes this answer from its creator, which was built with true above.
    EXPECT_TRUE(module->run_on_empty_blocks());
    EXPECT_EQ(BCM_SYMBOL("alpha"), module->get_type());
    // The raw pointers creator and translator dangle from here on, because the module owned both.
    // The count is the one thing left to check.
    delete module;
    EXPECT_EQ(0, g_parts_alive);
}

TEST(DirectorDebug, BoolVectorText) {
    VTL_BOOL_VECTOR bits(5);
    EXPECT_EQ("00000", bool_vector_to_string(bits));
    bits.set(0);
    bits.set(3);
    // The highest index is written first. With bits 0 and 3 set out of five, indices 4 down to 0
    // read 0, 1, 0, 0, 1. A vector of length zero gives an empty text.
    EXPECT_EQ("01001", bool_vector_to_string(bits));
    EXPECT_EQ("", bool_vector_to_string(VTL_BOOL_VECTOR(0)));
}

// ---- the director ------------------------------------------------------------------

// The test device (family 41, module "alpha") with a walker in its bundle
// and an empty routing netlist; atoms 3 and 12 placed in the two LABs, 5 unplaced.
class Director : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.entered());
        ASSERT_TRUE(env.tables_loaded);
        // MAP_ENV has already made a bundle, but without this fixture's walker. It has to go
        // before create_instance can install the replacement over the same chip, netlist and port
        // maps.
        DBCM_BUNDLE_SINGLETON::destroy_instance();
        DBCM_BUNDLE_SINGLETON::create_instance(new DBCM_BUNDLE(env.chip, env.netlist, &env.port_map_db, &walker));
        // An empty routing netlist is enough for these tests, but there has to be one: without it
        // the run stops with "re_netlist != NULL", as a test below shows.
        env.entry->set_re_netlist(new CDB_RE_NETLIST());
        g_calls.clear();
    }
    // Without atom 12 the second LAB still gets a record, since records follow the device's
    // instances and not the atoms. That is how the post-fit test comes by an empty one.
    void design(bool with_12 = true) {
        env.lcell(3, true, 1, 0, 1);
        if (with_12) env.lcell(12, true, 2, 0, 1);
        env.lcell(5);
    }
    // The count is checked after each director test, including those whose run fails, so a
    // director that kept its modules after an exception would be noticed here.
    void TearDown() override {
        cfg_test_clear_value("u2b2_dump_port_maps");
        EXPECT_EQ(0, g_parts_alive);
    }
    // The calls, those of one step on one layer joined in sorted order by " | ".
    static std::vector<std::string> steps() {
        std::vector<std::string> out;
        std::vector<std::string> group;
        // The step is the word before the first blank, so "populate LAB_X1_Y0 [ 3 ]" belongs to
        // "populate".
        auto step_of = [](const std::string& call) { return call.substr(0, call.find(' ')); };
        // Sorting the group removes the order of records within a step, which the tests must not
        // depend on. An empty group adds nothing, so flushing before the first call would be
        // harmless.
        auto flush = [&] {
            std::sort(group.begin(), group.end());
            std::string joined;
            for (const std::string& g : group) joined += (joined.empty() ? "" : " | ") + g;
            if (!joined.empty()) out.push_back(joined);
            group.clear();
        };
        for (const std::string& call : g_calls) {
            // A group ends where the step name changes. Layers need no marker of their own: layer
            // 0 ends with "rpi" and layer 1 begins with "populate". If a layer ran a single step,
            // its calls would merge with the same step of the next layer.
            if (!group.empty() && step_of(group.back()) != step_of(call)) flush();
            group.push_back(call);
        }
        // The last group has no following call to close it, so without this the final "rpi" entry
        // would be missing.
        flush();
        return out;
    }
    // Declared first, so the directory is entered before the rest of the fixture is built. The
    // port map dumps are looked up by bare file name and therefore belong in this directory.
    u2test::WORKING_DIR m_dir{"u2b2_director"};
    MAP_ENV env;
    U2B2_BLC_WALKER walker;
};

TEST_F(Director, RunsEveryLayerAndItsSteps) {
    design();
    U2B2_DIRECTOR director;
    director.work(env.entry.get());
    // Layer 0: both LABs' records, each step over both records (in the database's
    // order, which the test does not fix); layer 1: atom 5 at the first LAB.
    const std::vector<std::string> expected = {
        "populate LAB_X1_Y0 [ 3 ] | populate LAB_X2_Y0 [ 12 ]", "translate LAB_X1_Y0 [ 3 ] | translate LAB_X2_Y0 [ 12 ]",
        "timing LAB_X1_Y0 [ 3 ] | timing LAB_X2_Y0 [ 12 ]",     "top LAB_X1_Y0 [ 3 ] | top LAB_X2_Y0 [ 12 ]",
        "rpi LAB_X1_Y0 [ 3 ] | rpi LAB_X2_Y0 [ 12 ]",           "populate LAB_X1_Y0 [ 5 ]",
        "translate LAB_X1_Y0 [ 5 ]",                              "timing LAB_X1_Y0 [ 5 ]",
        "top LAB_X1_Y0 [ 5 ]",                                    "rpi LAB_X1_Y0 [ 5 ]",
    };
    // Five steps on each of two layers make ten entries. Within a layer each step finishes over
    // all records before the next step begins; a director that took one record through all steps
    // would give a different list.
    EXPECT_EQ(expected, steps());
    // One chip is the device's own, used for layer 0, and the other was made for layer 1. The
    // count has to stay at 2 after the second run, which shows that layer chips do not pile up.
    EXPECT_EQ(2u, DBCM_DB_MANAGER::get_instance()->get_num_chips());

    // A second run deletes the layer chips of the first and makes its own.
    DBCM_CHIP* layer1 = DBCM_DB_MANAGER::get_instance()->get_chip(1);
    ASSERT_NE(nullptr, layer1);
    // The log only grows, so without clearing it the second comparison would see twenty entries.
    g_calls.clear();
    director.work(env.entry.get());
    EXPECT_EQ(expected, steps());
    EXPECT_EQ(2u, DBCM_DB_MANAGER::get_instance()->get_num_chips());
    // Working on layer 1 must not leave the shared bundle pointing at the layer's chip. Later
    // users of the bundle expect the original one.
    EXPECT_EQ(env.chip, DBCM_BUNDLE_SINGLETON::get_bundle()->get_chip());
}

// A bundle made over another atom netlist (an earlier read's) is bound to
// the netlist of the run's entry, over the same chip, port maps and walker.
TEST_F(Director, BundleOfAnEarlierNetlistIsBoundToTheRunsNetlist) {
    design();
    // Empty and separate from the entry's netlist, so the bundle starts out with a pointer that
    // differs from the one expected after the run. The first check can pass only if the run
    // replaced it.
    CDB_ATOM_NETLIST earlier;
    DBCM_BUNDLE_SINGLETON::destroy_instance();
    DBCM_BUNDLE_SINGLETON::create_instance(new DBCM_BUNDLE(env.chip, &earlier, &env.port_map_db, &walker));
    U2B2_DIRECTOR director;
    director.work(env.entry.get());
    const DBCM_BUNDLE* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
    // Stops the test before the pointer is used. The checks after it make sure that rebinding
    // changed the netlist alone and carried the other three members over.
    ASSERT_NE(nullptr, bundle);
    EXPECT_EQ(env.entry->get_atom_netlist(), bundle->get_atom_netlist());
    EXPECT_EQ(env.chip, bundle->get_chip());
    EXPECT_EQ(&env.port_map_db, bundle->get_port_map_db());
    EXPECT_EQ(&walker, bundle->get_blc_walker());
}

TEST_F(Director, PostFitRunProcessesEmptyRecords) {
    design(false);  // the second LAB's record stays empty
    U2B2_DIRECTOR director;
    // The "alpha" creator declines empty records, so the line "populate LAB_X2_Y0 [ ]" can only
    // come from the arguments overriding it. The second run, with the post-FPP arguments on the
    // same director, must skip the record again.
    director.work(env.entry.get(), U2B2_DIRECTOR_ARGS::get_post_fit_args());
    EXPECT_TRUE(director.get_args().is_post_fit());
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "populate LAB_X2_Y0 [ ]"), g_calls.end());
    g_calls.clear();
    director.work(env.entry.get(), U2B2_DIRECTOR_ARGS::get_post_fpp_args());
    EXPECT_EQ(std::find(g_calls.begin(), g_calls.end(), "populate LAB_X2_Y0 [ ]"), g_calls.end());
}

TEST_F(Director, TenPortMapDumpsAndTheEleventhIsAnError) {
    design();
    cfg_test_set_value("u2b2_dump_port_maps", "on");
    U2B2_DIRECTOR director;
    // The runs are numbered 0 to 9, and the number becomes the single digit in the file names.
    // Each run writes one top-level and one timing file, so twenty files are looked for below.
    for (int i = 0; i < 10; ++i) ASSERT_EQ("", internal_error_of([&] { director.work(env.entry.get()); })) << i;
    for (int digit = 0; digit < 10; ++digit) {
        for (const char* stem : {"U2B2_TOP_LEVEL_PORT_MAP_DB_", "U2B2_TIMING_PORT_MAP_DB_"}) {
            const std::string name = stem + std::to_string(digit) + ".txt";
            EXPECT_EQ(0, access(name.c_str(), F_OK)) << name;
        }
    }
    // An eleventh run would need the number 10, which does not fit the one-digit names, so the
    // condition fails. The error is raised inside the run, hence the check that no module stays
    // loaded.
    EXPECT_EQ("call_number < 10", internal_error_of([&] { director.work(env.entry.get()); }));
    // The failed run left no module loaded.
    EXPECT_EQ(0u, U2B2_MODULE_REGISTRY::get_instance()->num_modules());
}

TEST_F(Director, SecondRunOverUnplacedCarryChains) {
    design();
    CDB_ATOM_NODE* a = env.lcell(20);
    CDB_ATOM_NODE* b = env.lcell(21);
    // Two unplaced cells joined into a carry chain. The first run has to handle them as a chain,
    // and the second must not trip over anything the first left behind. The test asks only for the
    // absence of an error and does not compare the log.
    MAP_ENV::carry(a, b);
    U2B2_DIRECTOR director;
    director.work(env.entry.get());
    EXPECT_EQ("", internal_error_of([&] { director.work(env.entry.get()); }));
}

TEST_F(Director, RunAfterAFailedRunStartsAfresh) {
    design();
    U2B2_DIRECTOR director;
    // Both populate calls of layer 0 have been logged by the time the first translate throws,
    // which is why g_calls is cleared before the next run.
    g_fail_translate = true;
    EXPECT_EQ("translation failed", internal_error_of([&] { director.work(env.entry.get()); }));
    // Cleared straight after the failing call, since the next run on this director is expected to
    // translate normally.
    g_fail_translate = false;
    EXPECT_EQ(0u, U2B2_MODULE_REGISTRY::get_instance()->num_modules());
    g_calls.clear();
    director.work(env.entry.get());
    // Ten entries again, beginning with layer 0 and both records holding their atoms once. Records
    // or layers left from the failed run would change the count or the first entry.
    EXPECT_EQ(10u, steps().size());
    EXPECT_EQ("populate LAB_X1_Y0 [ 3 ] | populate LAB_X2_Y0 [ 12 ]", steps().front());
}

TEST_F(Director, WithoutRoutingNetlistIsAnInternalError) {
    design();
    // Takes away the routing netlist that SetUp put in. The run must refuse to start mapping and
    // still leave the registry empty.
    env.entry->set_re_netlist(nullptr);
    U2B2_DIRECTOR director;
    EXPECT_EQ("re_netlist != NULL", internal_error_of([&] { director.work(env.entry.get()); }));
    EXPECT_EQ(0u, U2B2_MODULE_REGISTRY::get_instance()->num_modules());
}

// One coverage check over both kinds: the debug channel shows a "Mapping
// statistics:" block per kind, the second (timing) with the sums over both
// kinds; the answer is true whatever the coverage.
TEST(CheckOp, OneCheckOverBothKindsSumsTheTimingReportAndAnswersTrue) {
    u2test::WORKING_DIR dir("u2b2_check_op");
    MAP_ENV env;
    std::vector<std::string> debug;
    // The sink captures the local vector by reference, so the previous sink has to be put back
    // before the test ends; otherwise a later message would write into a vector that is gone. The
    // tag filter keeps messages of other parts out of the parsed text.
    const MSG_DEBUG_SINK previous = msg_set_debug_sink([&](const char* tag, int, const std::string& text) {
        if (std::string(tag) == "U2B2_CDB") debug.push_back(text);
    });
    U2B2_CHECK_OP check(DBCM_BUNDLE_SINGLETON::get_bundle());
    // With no atoms there is nothing to cover. This first call also writes debug text, which is
    // why the vector is cleared before the second.
    EXPECT_TRUE(check.work());  // no atom, nothing required
    CDB_ATOM_NODE* driver = env.lcell(3, true, 1, 0, 1);
    CDB_ATOM_NODE* sink = env.lcell(12, true, 1, 0, 1);
    CDB_ATOM_ITERM* in = MAP_ENV::connect(driver, 3, sink, 13);
    // No director runs in this test, so the locations that a run would have recorded are entered
    // by hand. Both atoms share block and z and differ in the last component, 0 and 1.
    U2B2_CFG_DB_MANAGER::get_instance()->set_location(3, GEN_COORD(1, 0, 1, 0));
    U2B2_CFG_DB_MANAGER::get_instance()->set_location(12, GEN_COORD(1, 0, 1, 1));
    // Both terms mapped in the top-level map only: half of what both kinds require.
    env.port_map_db.map(U2B2_LOGICAL_PORT(in), VGL::UID32(1), TOP_LEVEL);
    // The other end of the same connection. With the input term mapped above, each of the two
    // terms has an entry, but both are for TOP_LEVEL and none is for timing.
    env.port_map_db.map(U2B2_LOGICAL_PORT(driver->get_output_term_by_type(static_cast<DB_OUTPUT_PORT_TYPE>(3), 0)),
                        VGL::UID32(2), TOP_LEVEL);
    debug.clear();
    EXPECT_TRUE(check.work()) << "uncovered timing terms do not change the answer";
    msg_set_debug_sink(previous);
    std::vector<std::string> blocks;
    // A header line opens a new block, and the lines that begin with a tab are collected under it.
    // Tabbed lines before the first header are dropped, so they cannot be mistaken for a result.
    for (const std::string& line : debug) {
        if (line == "Mapping statistics:") blocks.emplace_back();
        else if (!blocks.empty() && !line.empty() && line[0] == '\t') blocks.back() += line + "\n";
    }
    ASSERT_EQ(2u, blocks.size()) << "one block per kind";
    // The top-level block finds 2 of its 2 terms mapped. Timing also requires 2 and has none, but
    // its block adds the earlier counts: 2 + 0 mapped of 2 + 2 required, which gives 2/4 and 50%.
    EXPECT_NE(std::string::npos, blocks[0].find("\t2/2 (100.00%)\n")) << blocks[0];
    EXPECT_NE(std::string::npos, blocks[1].find("\t2/4 (50.00%)\n")) << "the timing block sums both kinds: " << blocks[1];
    // The bundle can be made without a chip; the error comes when the check does its work.
    DBCM_BUNDLE no_chip(nullptr, env.netlist, &env.port_map_db);
    EXPECT_EQ("chip != NULL", internal_error_of([&] { U2B2_CHECK_OP(&no_chip).work(); }));
}

// ---- the mapping context ----------------------------------------------------------

TEST(Context, ManagerStatesAndSharedOwnership) {
    MAP_ENV env;  // the walker reads the current device's place data
    // Three states are told apart: without a manager get_context is an error, with a manager but
    // no context it returns null, and after create_context it returns that context. Creating
    // either one twice is an error, as is deleting a manager that does not exist.
    EXPECT_EQ("mgr != NULL", internal_error_of([] { U2B2_CONTEXT_MANAGER::get_context(); }));
    EXPECT_EQ("s_instance != NULL", internal_error_of([] { U2B2_CONTEXT_MANAGER::delete_instance(); }));
    U2B2_CONTEXT_MANAGER::create_instance();
    EXPECT_EQ("s_instance == NULL", internal_error_of([] { U2B2_CONTEXT_MANAGER::create_instance(); }));
    EXPECT_EQ(nullptr, U2B2_CONTEXT_MANAGER::get_context());
    U2B2_CONTEXT* context = U2B2_CONTEXT_MANAGER::create_context();
    EXPECT_EQ(context, U2B2_CONTEXT_MANAGER::get_context());
    EXPECT_EQ("mgr->m_context == NULL", internal_error_of([] { U2B2_CONTEXT_MANAGER::create_context(); }));

    context->set_port_map_db(new U2B2_PORT_MAP_DB());
    context->set_blc_walker(new U2B2_BLC_WALKER());
    {
        // Copying the context copies its shared pointers, so both contexts hold the same port map
        // database. The scope ends the copy's life before the next count is taken.
        U2B2_CONTEXT copy(*context);
        EXPECT_EQ(2, context->get_port_map_db().use_count() - 1);  // the two members; the returned copy aside
    }
    // The pointer returned for the count is itself a holder, so use_count gives 2 here and 1
    // remains after the subtraction: the original context's own.
    EXPECT_EQ(1, context->get_port_map_db().use_count() - 1);
    EXPECT_NE(nullptr, context->get_blc_walker().get());
    EXPECT_EQ(nullptr, context->get_chip().get());

    // Deleting the manager also gives up its context. The new manager below shows that:
    // create_context demands that none is held, and it succeeds.
    U2B2_CONTEXT_MANAGER::delete_instance();
    EXPECT_EQ(nullptr, U2B2_CONTEXT_MANAGER::get_instance());
    U2B2_CONTEXT_MANAGER::create_instance();
    EXPECT_NE(nullptr, U2B2_CONTEXT_MANAGER::create_context());
    U2B2_CONTEXT_MANAGER::delete_instance();
}

// ---- the memory translators' tables -------------------------------------------------

TEST(MemoryTables, RowCountsAndEnds) {
    // Each table is checked by its row count and by rows at its ends, so a row lost or added shows
    // in the count and a shifted table shows at the edge. The last index is one below the count,
    // for example 45 of 46 and 127 of 128.
    EXPECT_EQ(46u, U2B2_QM_M10K_NUM_CGA_DEFAULTS);
    EXPECT_STREQ("CGA_ENUM_MM_M10K_XCORE_MUX__XCORE__M10K_TRUE_DUAL_PORT", U2B2_QM_M10K_CGA_DEFAULTS[0].setting);
    EXPECT_STREQ("CDB_MMSEC_MUXCLK_S1_M10K_CLK_SEL_S1_CLK_SEL_CLK0", U2B2_QM_M10K_CGA_DEFAULTS[45].value);
    EXPECT_EQ(82u, U2B2_XJ_M20K_NUM_XCORE_DEFAULTS);
    EXPECT_STREQ("xsecmux__xdft__m20k_test_mode", U2B2_XJ_M20K_XCORE_DEFAULTS[81].setting);
    EXPECT_EQ(128u, U2B2_XJ_M20K_NUM_ERAM_ROWS);
    EXPECT_STREQ("xcore__xmem__m20k_eram_r0", U2B2_XJ_M20K_ERAM_ROWS[0]);
    EXPECT_STREQ("xcore__xmem__m20k_eram_r127", U2B2_XJ_M20K_ERAM_ROWS[127]);
    EXPECT_EQ(13u, U2B2_XJ_M20K_NUM_CONTROL_PORT_TYPES);
    EXPECT_EQ(9224, U2B2_XJ_M20K_CONTROL_PORT_TYPES[12]);
    EXPECT_EQ(100, U2B2_XJ_M20K_CONTROL_PORT_TYPES[11]);
    ASSERT_EQ(12u, U2B2_QM_M10K_NUM_CONTROL_PORTS);
    EXPECT_STREQ("CLK0", U2B2_QM_M10K_CONTROL_PORTS[0].signal);
    EXPECT_EQ(33, U2B2_QM_M10K_CONTROL_PORTS[0].port_type);
    EXPECT_STREQ("B_WE_PORT", U2B2_QM_M10K_CONTROL_PORTS[11].port_property);
    EXPECT_STREQ("B_", U2B2_QM_M10K_PORT_PREFIXES[1]);
    // The size in bits and the text are checked separately: 160 bits, each of them 0.
    EXPECT_EQ(160u, u2b2_xj_m20k_eram_row_zero().size());
    EXPECT_EQ(std::string(160, '0'), u2b2_xj_m20k_eram_row_zero().to_string());
}

// ---- the family-8 logic block ----------------------------------------------------------

TEST(QmLab, RegistrarMakesTheModuleForFamilyEightOnly) {
    // The library's own registrar (a registrar stays registered for the life of the process).
    U2B2_MODULE_REGISTRAR* registrar = U2B2_MODULE_REGISTRY::get_instance()->registrars()[0];
    ASSERT_NE(nullptr, dynamic_cast<U2B2_QM_LAB_REGISTRAR*>(registrar));
    // The registrar declines another family with null and makes no module, so there is nothing to
    // delete after this call.
    EXPECT_EQ(nullptr, registrar->create(static_cast<DEV_FAMILY_ENUM>(41)));
    U2B2_MODULE* module = registrar->create(static_cast<DEV_FAMILY_ENUM>(8));
    ASSERT_NE(nullptr, module);
    EXPECT_EQ(BCM_SYMBOL("lab"), module->get_type());
    EXPECT_NE(nullptr, dynamic_cast<U2B2_QM_LAB_CONFIG_CREATOR_MODULE*>(module->get_config_creator_module()));
    EXPECT_NE(nullptr, dynamic_cast<U2B2_QM_LAB_TRANSLATOR_MODULE*>(module->get_translator_module()));
    EXPECT_TRUE(module->run_on_empty_blocks());
    // This module came straight from the registrar and was not entered in the registry, so the
    // test has to delete it. The same holds for the M10K registrar test further down.
    delete module;
}

struct OUTPUT_CASE {
    int z;
    int index;  // -1: no output
};

class QmLabOutput : public testing::TestWithParam<OUTPUT_CASE> {};

TEST_P(QmLabOutput, IndexOfARegisterSubLocation) {
    const OUTPUT_CASE& c = GetParam();
    if (c.index >= 0) {
        EXPECT_EQ(c.index, U2B2_QM_LAB_TRANSLATOR_MODULE::output_index(c.z));
    } else {
        // The message is searched for a fixed part and not compared whole, so the case does not
        // depend on the rest of the text.
        EXPECT_NE(std::string::npos,
                  internal_error_of([&] { U2B2_QM_LAB_TRANSLATOR_MODULE::output_index(c.z); })
                      .find("has no logic-element output"));
    }
}

// The index does not follow from z by a single division: 4, 5 and 7 give 1, 2 and 3, and 53 and 57
// both give 18. 56, 59 and a negative z lie outside the mapping and must raise the error. The
// highest index, 19, is the second output of the tenth ALE.
const OUTPUT_CASE kOutputCases[] = {{0, 0}, {4, 1}, {7, 3}, {5, 2}, {53, 18}, {57, 18}, {58, 19}, {56, -1}, {59, -1}, {-1, -1}};

INSTANTIATE_TEST_SUITE_P(Cases, QmLabOutput, testing::ValuesIn(kOutputCases),
                         [](const testing::TestParamInfo<OUTPUT_CASE>& i) {
                             // GoogleTest allows only letters, digits and underscores in a
                             // parameter's name, so -1 becomes "minus1" and 53 becomes "z53".
                             return (i.param.z < 0 ? std::string("minus") + std::to_string(-i.param.z)
                                                   : "z" + std::to_string(i.param.z));
                         });

TEST(QmLab, BufferChoiceByIndexRemainder) {
    EXPECT_FALSE(U2B2_QM_LAB_TRANSLATOR_MODULE::selects_first_buffer(4));
    EXPECT_TRUE(U2B2_QM_LAB_TRANSLATOR_MODULE::selects_first_buffer(5));
    // The negative index is a trap for a rewrite: C++ gives -1 % 2 as -1, so a test such as index
    // % 2 == 1 would answer false here.
    EXPECT_TRUE(U2B2_QM_LAB_TRANSLATOR_MODULE::selects_first_buffer(-1));
    EXPECT_FALSE(U2B2_QM_LAB_TRANSLATOR_MODULE::selects_first_buffer(0));
}

TEST(QmLab, CreatorMakesOneRecordPerLogicBlockAndMarksUse) {
    MAP_ENV env;
    U2B2_QM_LAB_CONFIG_CREATOR_MODULE creator;
    U2B2_CFG_DB db;
    for (auto it = env.bcm_device->top_level_intent_instance_begin(); !it.is_end(); ++it) {
        creator.create_configs(it.get_value(), &db);
        creator.create_configs(it.get_value(), &db);  // offered twice: one record
    }
    int records = 0;
    for (auto it = db.begin(); it != db.end(); ++it) {
        ++records;
        U2B2_CONFIG* config = it->second;
        EXPECT_EQ(BCM_SYMBOL("lab"), config->get_module());
        EXPECT_EQ(BCM_SYMBOL("la_lab"), config->get_type());
        // The record's UID property is the name of its block, so the two records cannot share one.
        EXPECT_EQ(config->get_hpath()->get_symbol(), config->properties().get_symbol(BCM_SYMBOL("UID")));
    }
    EXPECT_EQ(2, records);  // the IO block has none
    U2B2_CONFIG* first = db.get_config(BCM_SYMBOL("LAB_X1_Y0"));
    // Populating does not need the chip database entry or the device here. The setting tells
    // whether the block is used: false while the record is empty, true once it holds atom 3. The
    // second call must overwrite the first answer.
    creator.populate_config(first, nullptr, nullptr);
    EXPECT_FALSE(first->properties().get_bool(BCM_SYMBOL("HSLP_TILE_SETTING")));
    first->add_atom(3);
    creator.populate_config(first, nullptr, nullptr);
    EXPECT_TRUE(first->properties().get_bool(BCM_SYMBOL("HSLP_TILE_SETTING")));
}

// A record without atoms on a layer whose sparse chip never made its instance
// (nothing was translated into it) maps no ports and asks for no instance.
TEST(QmLab, EmptyRecordPortMapsNothingOverASparseChipWithoutItsInstance) {
    MAP_ENV env;
    U2B2_QM_LAB_CONFIG_CREATOR_MODULE creator;
    U2B2_CFG_DB db;
    for (auto it = env.bcm_device->top_level_intent_instance_begin(); !it.is_end(); ++it)
        creator.create_configs(it.get_value(), &db);
    U2B2_CONFIG* config = db.get_config(BCM_SYMBOL("LAB_X1_Y0"));
    ASSERT_NE(nullptr, config);
    // Nothing has asked this chip for LAB_X1_Y0, so the instance does not exist in it. The creator
    // has to notice that the record is empty before it looks for the instance.
    DBCM_SPARSE_CHIP chip(env.bcm_device.get());
    U2B2_PORT_MAP_DB port_maps;
    EXPECT_NO_THROW(creator.port_map_timing(&port_maps, config, &chip));
    EXPECT_NO_THROW(creator.port_map_top_level(&port_maps, config, &chip));
}

// A stand-in of the two netlist views the logic-block translator reads:
// atoms with their element types and cell parameters, registers whose REGOUT
// reaches routing terms of given types at given index components.
namespace stub {

using namespace U2B2_NETLIST;

template <class HANDLE, class T>
class VECTOR_ITERATOR : public ITERATOR<HANDLE> {
public:
    VECTOR_ITERATOR(const std::vector<T*>* items, std::size_t at) : m_items(items), m_at(at) {}
    // The false flag goes with every pointer these stubs hand out. The fixture keeps the objects
    // in its own lists and deletes them in TearDown, so a handle must not delete them as well.
    HANDLE get() override { return HANDLE((*m_items)[m_at], false); }
    ITERATOR<HANDLE>& next() override {
        ++m_at;
        return *this;
    }
    // Compares positions alone, after a cast without a check. It is meaningful only between
    // iterators of this same kind over the same vector, as the begin and end pairs of the stubs
    // are.
    bool not_equal(const ITERATOR<HANDLE>& other) const override {
        return m_at != static_cast<const VECTOR_ITERATOR&>(other).m_at;
    }

private:
    const std::vector<T*>* m_items;
    std::size_t m_at;
};

// Terms point to nodes and nodes hold terms, so one class has to be named before it is defined.
// ITERM_STUB::get_node is therefore written after NODE_STUB.
class NODE_STUB;

// A routing term: its type is the element type of its routing node, as the
// routing netlist's view gives it.
class ITERM_STUB : public ITERM {
public:
    ITERM_STUB(const char* type, NODE_STUB* node) : m_type(LOCATION_ELEMENT_SYMBOL(type)), m_node(node) {}
    std::string get_name() const override { return m_type.cname(); }
    VSYM get_type() const override { return m_type; }
    NODE_PTR get_node() const override;

private:
    VSYM m_type;
    NODE_STUB* m_node;
};

// Links the two views. On an atom, the routing id is the key under which the routing stub holds
// the matching node; that node's own output term carries the fanout. The translator can thus go
// from REGOUT to the id, the routing node, its fanout terms and the location of each term's node.
class OTERM_STUB : public OTERM {
public:
    explicit OTERM_STUB(unsigned re_gid) : m_re_gid(re_gid) {}
    std::string get_name() const override { return "REGOUT"; }
    VSYM get_type() const override { return OTERM_SYMBOL("REGOUT"); }
    unsigned get_re_gid() const override { return m_re_gid; }
    ITERM_ITERATOR_PTR fanout_begin() const override {
        return ITERM_ITERATOR_PTR(new VECTOR_ITERATOR<ITERM_PTR, ITERM>(&fanout, 0));
    }
    ITERM_ITERATOR_PTR fanout_end() const override {
        return ITERM_ITERATOR_PTR(new VECTOR_ITERATOR<ITERM_PTR, ITERM>(&fanout, fanout.size()));
    }
    // Holds plain pointers that are not deleted here. The fixture's lists own the terms.
    std::vector<ITERM*> fanout;

private:
    unsigned m_re_gid;
};

// A node that answers just what the translator's choices rest on: the fractured flag, the
// arithmetic mode and the REGOUT term. The other queries give zero, false or empty values. One
// class serves as atom, routing node and sink.
class NODE_STUB : public NODE {
public:
    explicit NODE_STUB(unsigned id) : m_id(id) {}
    unsigned get_id() const override { return m_id; }
    bool atom_query_1(DB_INPUT_PORT_TYPE) const override { return false; }
    bool atom_query_2(DB_INPUT_PORT_TYPE) const override { return false; }
    ITERM_ITERATOR_PTR iterm_begin() const override { return ITERM_ITERATOR_PTR(new VECTOR_ITERATOR<ITERM_PTR, ITERM>(&m_no_iterms, 0)); }
    // Begin and end are both at position 0, so a walk over the inputs ends at once.
    ITERM_ITERATOR_PTR iterm_end() const override { return ITERM_ITERATOR_PTR(new VECTOR_ITERATOR<ITERM_PTR, ITERM>(&m_no_iterms, 0)); }
    OTERM_ITERATOR_PTR oterm_begin() const override { return OTERM_ITERATOR_PTR(new VECTOR_ITERATOR<OTERM_PTR, OTERM>(&oterms, 0)); }
    OTERM_ITERATOR_PTR oterm_end() const override {
        return OTERM_ITERATOR_PTR(new VECTOR_ITERATOR<OTERM_PTR, OTERM>(&oterms, oterms.size()));
    }
    ITERM_PTR get_iterm_by_type(VSYM, unsigned short) const override { return ITERM_PTR(); }
    OTERM_PTR get_oterm_by_type(VSYM type, unsigned short) const override {
        // An atom without a REGOUT gives an empty handle, which is how look-up-table atoms appear
        // here. The index argument is ignored.
        return type == OTERM_SYMBOL("REGOUT") && regout ? OTERM_PTR(regout, false) : OTERM_PTR();
    }
    std::string get_name() const override { return "n" + std::to_string(m_id); }
    // Key 90 answers from the fractured member, and key 103 below from arith_mode. Any other key
    // gives false or 0, so a translator reading a different key would see the defaults and miss
    // the test's setting.
    bool get_cga_bool(CGA_BOOL_DATA_ENUM key) const override { return key == 90 ? fractured : false; }
    VTL_BOOL_VECTOR get_cga_bits(int) const override { return VTL_BOOL_VECTOR(); }
    VTL_BOOL_VECTOR get_cga_bits_at(int, int) const override { return VTL_BOOL_VECTOR(); }
    int get_cga_int(CGA_INT_DATA_ENUM) const override { return 0; }
    int get_cga_int_alt(int) const override { return 0; }
    int get_cga_int_at(int, int) const override { return 0; }
    VTL_BOOL_VECTOR get_cga_bits_alt(int) const override { return VTL_BOOL_VECTOR(); }
    VTL_ENUM_BASE get_cga_enum(CGA_ENUM_DATA_ENUM key) const override {
        return VTL_ENUM_BASE(key == 103 ? arith_mode : 0);
    }
    BIG_TIME get_cga_time(CGA_TIME_DATA_ENUM) const override { not_implemented(__LINE__); }
    int get_cga_int_at_alt(int, int) const override { return 0; }
    int get_cga_int_at2(int, int, int) const override { return 0; }
    uint64_t get_lutmask() const override { return 0; }
    uint64_t get_adder_lutmask() const override { return 0; }
    VSYM get_type() const override { return VSYM(); }
    VSYM get_basic_type() const override { return VSYM(); }
    std::string get_location_name() const override { return ""; }

    bool fractured = false;
    int arith_mode = 0;
    OTERM_STUB* regout = nullptr;
    std::vector<OTERM*> oterms;

private:
    unsigned m_id;
    std::vector<ITERM*> m_no_iterms;
};

NODE_PTR ITERM_STUB::get_node() const { return NODE_PTR(m_node, false); }

// Used for both sides of the bridge, once filled with atoms and once with routing nodes. The
// lookups use at(), so an id that the test did not enter throws std::out_of_range instead of
// quietly returning a default.
class NETLIST_STUB : public NETLIST {
public:
    NODE_ITERATOR_PTR node_begin() const override { not_implemented(__LINE__); }
    NODE_ITERATOR_PTR node_end() const override { not_implemented(__LINE__); }
    NODE_PTR get_node(unsigned id) const override { return NODE_PTR(nodes.at(id), false); }
    bool has_location(unsigned id) const override { return locations.count(id) != 0; }
    DBCM_COORDINATE get_location(unsigned id, bool) const override { return locations.at(id); }
    VSYM get_element_type(unsigned id, bool) const override { return elements.at(id); }
    VSYM get_phys_impl(unsigned) const override { return VSYM(); }
    uint64_t get_lutmask(unsigned) const override { return 0; }
    uint64_t get_adder_lutmask(unsigned) const override { return 0; }

    std::map<unsigned, NODE_STUB*> nodes;
    std::map<unsigned, DBCM_COORDINATE> locations;
    std::map<unsigned, VSYM> elements;
};

}  // namespace stub

// The first LAB of MAP_ENV with every setting the translator writes, a
// sparse chip over it, and a record of that block; atoms sit at z 1 and 2.
class QmLabTranslate : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env.tables_loaded);
        const BCM_SYMBOL intent("la_lab");
        auto add = [&](const std::string& name, std::vector<std::string> values) {
            DBCM_ATTRIBUTE* a = DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL(name), values.size(), 0);
            for (const std::string& v : values) a->add_setting(BCM_SYMBOL(v));
            ASSERT_TRUE(env.bcm_device->add_attribute(intent, a));
        };
        // The look-up-table mode exists for ALE 0 alone, matching the one setting the translator
        // writes whatever the atom's z.
        add("xale0__xlut__lut_mode", {"XALE0__XLUT__FRACTURED", "XALE0__XLUT__ARITH", "XALE0__XLUT__LUT6_SLM"});
        for (int a = 0; a < 10; ++a)
            for (int o = 0; o < 2; ++o) {
                // Setting names are in lower case and their values in upper case with the same
                // indices. For ALE 3, output 1, the setting xale3__xleout1__leout0 can be
                // XALE3__XLEOUT1__REGOUT_DFF0 or the NLUTOUT value.
                const std::string p = "xale" + std::to_string(a) + "__xleout" + std::to_string(o) + "__";
                const std::string v = "XALE" + std::to_string(a) + "__XLEOUT" + std::to_string(o) + "__";
                add(p + "leout_loc", {v + "REGOUT_DFF1_LOC", v + "NLUTOUT_DFF1_LOC"});
                add(p + "leout0", {v + "REGOUT_DFF0", v + "NLUTOUT_DFF0"});
                add(p + "leout1", {v + "REGOUT_DFF1", v + "NLUTOUT_DFF1"});
            }
        chip.reset(new DBCM_SPARSE_CHIP(env.bcm_device.get()));
        config = new U2B2_CONFIG(BCM_SYMBOL("lab"), intent);
        config->set_hpath(env.bcm_device->get_path("LAB_X1_Y0"));
        db.add_config(BCM_SYMBOL("LAB_X1_Y0"), config);
        // The bridge keeps the addresses of the two stubs, so tests can go on filling them after
        // this point. The record holds a plain pointer, and the bridge itself stays with the
        // fixture.
        bridge.reset(new U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP(&atoms, &routes));
        config->set_netlist_bridge(bridge.get());
    }
    // The handles do not own the stubs, so the three lists are the one place where they are
    // deleted. Everything that the helpers below allocate has to be put into one of them.
    void TearDown() override {
        for (auto& n : owned_nodes) delete n;
        for (auto& t : owned_iterms) delete t;
        for (auto& t : owned_oterms) delete t;
    }
    stub::NODE_STUB* atom(unsigned id, const char* element, int z) {
        auto* node = new stub::NODE_STUB(id);
        owned_nodes.push_back(node);
        atoms.nodes[id] = node;
        atoms.elements[id] = LOCATION_ELEMENT_SYMBOL(element);
        // The translator is given z through the configuration database manager, as after a real
        // grouping, and not through the atom stub's locations. The atom also has to be in the
        // record, since translate goes through the record's atoms.
        U2B2_CFG_DB_MANAGER::get_instance()->set_location(id, GEN_COORD(1, 0, z, 0));
        config->add_atom(id);
        return node;
    }
    // A register whose REGOUT reaches routing terms (type, index component of the term's node).
    void reaches(stub::NODE_STUB* reg, const std::vector<std::pair<const char*, int>>& terms) {
        // Ids are derived so that they do not meet. Atom 5 gets routing node 1005 and sinks 10050,
        // 10051 and so on; atom 6 gets 1006 and sinks from 10060. This leaves room for ten terms
        // per register.
        const unsigned re_id = 1000 + reg->get_id();
        auto* re_node = new stub::NODE_STUB(re_id);
        owned_nodes.push_back(re_node);
        routes.nodes[re_id] = re_node;
        auto* out = new stub::OTERM_STUB(0);
        owned_oterms.push_back(out);
        re_node->oterms.push_back(out);
        unsigned next = re_id * 10;
        for (const auto& t : terms) {
            auto* sink = new stub::NODE_STUB(next);
            owned_nodes.push_back(sink);
            // The last component is the one that varies and the one the buffer choice depends on;
            // block and z are the same for each term.
            routes.locations[next] = DBCM_COORDINATE(1, 0, 1, t.second);
            auto* term = new stub::ITERM_STUB(t.first, sink);
            owned_iterms.push_back(term);
            out->fanout.push_back(term);
            ++next;
        }
        // Set last: the REGOUT carries the routing id, through which the translator finds the
        // fanout built above. The term made earlier, with id 0, belongs to the routing node.
        reg->regout = new stub::OTERM_STUB(re_id);
        owned_oterms.push_back(reg->regout);
    }
    std::string setting(const std::string& name) {
        return chip->get_instance(1, 0, 0).get_symbol(BCM_SYMBOL(name)).cname();
    }
    // The sixty output settings, "R" for a REGOUT value and "N" for NLUTOUT, per output.
    std::string outputs() {
        std::string text;
        for (int a = 0; a < 10; ++a)
            for (int o = 0; o < 2; ++o) {
                // Each output gives three letters, for leout_loc, leout0 and leout1 in this order,
                // followed by a blank after output 0 and a bar after output 1. An ALE whose second
                // output uses the register for leout_loc and leout1 reads "NNN RNR|".
                const std::string p = "xale" + std::to_string(a) + "__xleout" + std::to_string(o) + "__";
                for (const char* s : {"leout_loc", "leout0", "leout1"})
                    text += setting(p + s).find("REGOUT") != std::string::npos ? "R" : "N";
                text += o == 0 ? " " : "|";
            }
        return text;
    }

    MAP_ENV env;
    std::unique_ptr<DBCM_CHIP> chip;
    U2B2_CFG_DB db;
    U2B2_CONFIG* config = nullptr;
    stub::NETLIST_STUB atoms;
    stub::NETLIST_STUB routes;
    std::unique_ptr<U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE> bridge;
    std::vector<stub::NODE_STUB*> owned_nodes;
    std::vector<stub::ITERM_STUB*> owned_iterms;
    std::vector<stub::OTERM_STUB*> owned_oterms;
    U2B2_QM_LAB_TRANSLATOR_MODULE translator;
};

const std::string kAllNlut = "NNN NNN|NNN NNN|NNN NNN|NNN NNN|NNN NNN|NNN NNN|NNN NNN|NNN NNN|NNN NNN|NNN NNN|";

TEST_F(QmLabTranslate, LookUpTableAtomsOnlyLeaveEveryOutputOnItsLookUpTable) {
    atom(3, "MP_LAB_COMB", 1);
    // The memory-capable cell type counts as a look-up table too, and its arithmetic mode ends up
    // in the setting.
    atom(4, "MP_MLAB_COMB", 2)->arith_mode = 1;
    translator.translate(config, chip.get());
    EXPECT_EQ(kAllNlut, outputs());
    EXPECT_EQ("XALE0__XLUT__ARITH", setting("xale0__xlut__lut_mode"));  // the last atom's, always ALE 0's setting
}

// Both conditions hold for this atom, so the result depends on which one is asked first. Swapping
// the two tests in the translator would give XALE0__XLUT__ARITH.
TEST_F(QmLabTranslate, FracturedComesBeforeArithmetic) {
    stub::NODE_STUB* lut = atom(3, "MP_LAB_COMB", 1);
    lut->fractured = true;
    lut->arith_mode = 1;
    translator.translate(config, chip.get());
    EXPECT_EQ("XALE0__XLUT__FRACTURED", setting("xale0__xlut__lut_mode"));
}

TEST_F(QmLabTranslate, TwoRegistersOfOneRecordKeepBothOutputsFlags) {
    // z 1 drives output 1 through a local line and a buffer at index 4 (the
    // second buffer); z 2 drives output 2 through buffers at 5 and -1 (the first).
    reaches(atom(5, "FF", 1), {{"LOCAL", 0}, {"LE_BUFFER", 4}, {"OTHER", 0}});
    // The index 5 and the index -1 select the same buffer, so two terms change one setting.
    reaches(atom(6, "FF", 2), {{"LE_BUFFER", 5}, {"LE_BUFFER", -1}});
    atom(7, "MP_LAB_COMB", 1);  // a later look-up-table atom clears nothing
    translator.translate(config, chip.get());
    // Output 1 is the second group of ALE 0: the local line turns leout_loc to the register and
    // the buffer at 4 turns leout1, giving "RNR". Output 2 is the first group of ALE 1, where the
    // first buffer turns leout0, giving "NRN". The term of type "OTHER" changes nothing.
    EXPECT_EQ("NNN RNR|NRN NNN|NNN NNN|NNN NNN|NNN NNN|NNN NNN|NNN NNN|NNN NNN|NNN NNN|NNN NNN|", outputs());
}

TEST_F(QmLabTranslate, UnknownElementTypeWritesNoLookUpTableMode) {
    atom(3, "LE_COMB", 1);
    translator.translate(config, chip.get());
    EXPECT_EQ(kAllNlut, outputs());
    // The outputs are still written for such an atom, but the mode is left unset and not given a
    // default. Hence the test asks whether the symbol exists before anything reads it.
    EXPECT_FALSE(chip->get_instance(1, 0, 0).symbol_exists(BCM_SYMBOL("xale0__xlut__lut_mode")));
}

TEST_F(QmLabTranslate, WithoutRoutingViewIsAnInternalError) {
    atom(3, "MP_LAB_COMB", 1);
    // reset() deletes the bridge that the record still points to, so the new one must be given to
    // the record before translate runs.
    bridge.reset(new U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP(&atoms, nullptr));
    config->set_netlist_bridge(bridge.get());
    EXPECT_EQ("route_netlist != NULL", internal_error_of([&] { translator.translate(config, chip.get()); }));
}

// ---- the family-8 small embedded RAM ------------------------------------------------

// One "mm_m10k" instance whose intent has every setting of the default table
// (with both RAM-mode values), an "io_blk" beside it, and a sparse chip.
class QmM10k : public testing::Test {
protected:
    void SetUp() override {
        device.create_block(BCM_SYMBOL("mm_m10k"));
        device.create_intent(BCM_SYMBOL("mm_m10k"));
        device.add_bcm_intent_instance(BCM_SYMBOL("mm_m10k"), BCM_SYMBOL("M10K_X5_Y1"));
        device.finalize_block();
        device.create_block(BCM_SYMBOL("io_blk"));
        device.create_intent(BCM_SYMBOL("io_blk"));
        device.add_bcm_intent_instance(BCM_SYMBOL("io_blk"), BCM_SYMBOL("IO_X0_Y0"));
        device.finalize_block();
        // Each setting can take three values: its default, the true-dual-port value and one that
        // the translator has no reason to write. The second is needed for the RAM mode, and the
        // third lets a test recognise a value it set itself.
        for (const U2B2_SETTING_DEFAULT& row : U2B2_QM_M10K_CGA_DEFAULTS) {
            DBCM_ATTRIBUTE* attribute = DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL(row.setting), 3, 0);
            attribute->add_setting(BCM_SYMBOL(row.value));
            attribute->add_setting(BCM_SYMBOL("CDB_MM_CORE_M10K_TRUE_DUAL_PORT_TRUE_DUAL_PORT"));
            attribute->add_setting(BCM_SYMBOL("OTHER_VALUE"));
            ASSERT_TRUE(device.add_attribute(BCM_SYMBOL("mm_m10k"), attribute));
        }
        chip.reset(new DBCM_SPARSE_CHIP(&device));
        for (auto it = device.top_level_intent_instance_begin(); !it.is_end(); ++it)
            creator.create_configs(it.get_value(), &db);
        // Both instances were offered to the creator, but the IO block gives no record. The
        // pointer belongs to db.
        config = db.get_config(BCM_SYMBOL("M10K_X5_Y1"));
        creator.populate_config(config, nullptr, nullptr);  // the unused block's description
    }
    DBCM_INSTANCE& instance() { return chip->get_instance(device.get_path("M10K_X5_Y1")); }
    std::string setting(const char* name) { return instance().get_symbol(BCM_SYMBOL(name)).cname(); }
    // Overrides one property of the populated record. A test changes only what it is about, and
    // the rest keeps the description of an unused block.
    void set(const char* name, int value) { config->properties().set_int32(VSYM(name), value); }

    static constexpr const char* RAM_MODE = "CGA_ENUM_MM_M10K_XCORE_MUX__XCORE__M10K_TRUE_DUAL_PORT";
    static constexpr const char* SIMPLE = "CDB_MM_CORE_M10K_TRUE_DUAL_PORT_SIMPLE_DUAL_PORT";
    static constexpr const char* TRUE_DUAL = "CDB_MM_CORE_M10K_TRUE_DUAL_PORT_TRUE_DUAL_PORT";

    DBCM_DEVICE device{"m10k_test"};
    std::unique_ptr<DBCM_CHIP> chip;
    U2B2_QM_M10K_CONFIG_CREATOR_MODULE creator;
    U2B2_QM_M10K_TRANSLATOR_MODULE translator;
    U2B2_CFG_DB db;
    U2B2_CONFIG* config = nullptr;
};

TEST_F(QmM10k, CreatorMakesOneRecordPerInstanceOfItsType) {
    int records = 0;
    for (auto it = db.begin(); it != db.end(); ++it) ++records;
    EXPECT_EQ(1, records);
    EXPECT_EQ(BCM_SYMBOL("m10k"), config->get_module());
    EXPECT_EQ(BCM_SYMBOL("mm_m10k"), config->get_type());
    EXPECT_TRUE(creator.run_on_empty_blocks());
}

TEST_F(QmM10k, EmptyRecordGetsTheDefaultRamModeAndTheDefaults) {
    translator.translate(config, chip.get());
    // An unused block is described with logical mode 3, which gives the simple-dual-port value.
    // The loop below then finds every setting at its default, the RAM mode included.
    EXPECT_EQ(3, translator.get_block().logical_mode);
    EXPECT_FALSE(translator.get_block().wide);
    for (const U2B2_SETTING_DEFAULT& row : U2B2_QM_M10K_CGA_DEFAULTS) EXPECT_EQ(row.value, setting(row.setting));
}

struct RAM_MODE_CASE {
    const char* name;
    int mode;
    int width_a;
    int width_b;
    const char* value;  // null: "Unknown RAM Mode"
};

class QmM10kRamMode : public QmM10k, public testing::WithParamInterface<RAM_MODE_CASE> {};

TEST_P(QmM10kRamMode, ByLogicalModeAndWidth) {
    const RAM_MODE_CASE& c = GetParam();
    set("LOGICAL_MODE", c.mode);
    set("A_DATA_WIDTH", c.width_a);
    set("B_DATA_WIDTH", c.width_b);
    // For a mode without a RAM setting the error is the whole expectation, and there is no written
    // value to read afterwards.
    if (!c.value) {
        EXPECT_EQ("Unknown RAM Mode", internal_error_of([&] { translator.translate(config, chip.get()); }));
        return;
    }
    translator.translate(config, chip.get());
    EXPECT_EQ(c.value, setting(RAM_MODE));
}

// In mode 1 the width decides: 20 bits on port B give simple dual port, and 19 give true dual
// port. Modes 3, 4 and 29 are tried with 8 bits on both ports, and mode 2 is rejected.
const RAM_MODE_CASE kRamModeCases[] = {
    {"Mode1Wide", 1, 16, 20, "CDB_MM_CORE_M10K_TRUE_DUAL_PORT_SIMPLE_DUAL_PORT"},
    {"Mode1Narrow", 1, 16, 19, "CDB_MM_CORE_M10K_TRUE_DUAL_PORT_TRUE_DUAL_PORT"},
    {"Mode3", 3, 8, 8, "CDB_MM_CORE_M10K_TRUE_DUAL_PORT_SIMPLE_DUAL_PORT"},
    {"Mode4", 4, 8, 8, "CDB_MM_CORE_M10K_TRUE_DUAL_PORT_TRUE_DUAL_PORT"},
    {"Mode29", 29, 8, 8, "CDB_MM_CORE_M10K_TRUE_DUAL_PORT_TRUE_DUAL_PORT"},
    {"Mode2", 2, 8, 8, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, QmM10kRamMode, testing::ValuesIn(kRamModeCases),
                         [](const testing::TestParamInfo<RAM_MODE_CASE>& i) { return std::string(i.param.name); });

TEST_F(QmM10k, WideFlagAtTwentyBits) {
    set("A_DATA_WIDTH", 16);
    set("B_DATA_WIDTH", 20);
    translator.translate(config, chip.get());
    EXPECT_TRUE(translator.get_block().wide);
    set("B_DATA_WIDTH", 19);
    // The same translator is used twice, so this also checks that the flag is worked out anew for
    // each record and does not stay true from the first.
    translator.translate(config, chip.get());
    EXPECT_FALSE(translator.get_block().wide);
}

TEST_F(QmM10k, CoreClockFromTheWriteClockWhenTheReadClockIsNoPort) {
    set("A_RE_CORECLK", 9224);
    set("A_WE_CORECLK", 34);
    set("CLK1_LEIM", 7);
    set("CLK1_PORT", 8);
    translator.translate(config, chip.get());
    // The read clock, 9224, stands for no port, so the write clock's signal 34 is used. The slot
    // then holds the pair set for CLK1: 7 from CLK1_LEIM and 8 from CLK1_PORT. Port 0 is the A
    // side.
    const auto& slot = translator.get_port(0).slots[U2B2_QM_M10K_TRANSLATOR_MODULE::CORECLK];
    EXPECT_EQ(7, slot.first);
    EXPECT_EQ(8, slot.second);
    // The unregistered output takes the core clock.
    EXPECT_EQ(7, translator.get_port(0).slots[U2B2_QM_M10K_TRANSLATOR_MODULE::OUTCLK].first);
}

TEST_F(QmM10k, UnregisteredOutputOnABlockClockIsAnInternalError) {
    set("B_OUTCLK", 33);
    // Signal 33 is the block's CLK0. An output that is not registered cannot sit on a block clock,
    // and the same clock is accepted once the output is marked as registered.
    EXPECT_NE(std::string::npos, internal_error_of([&] { translator.translate(config, chip.get()); })
                                     .find("signal_ports[i][U2B2_QM_M10K_OUTCLK] != DB_CLOCK0"));
    config->properties().set_bool(VSYM("B_DATA_OUT_REGISTERED"), true);
    EXPECT_EQ("", internal_error_of([&] { translator.translate(config, chip.get()); }));
}

TEST_F(QmM10k, SignalOutsideTheMapIsAnInternalErrorUntilARecordAddsIt) {
    set("A_INCLK", 500);
    // Signal numbers are looked up in a map built from the record's control signals, and 500 is
    // not among them at first.
    EXPECT_EQ("m_input_port_to_signal_hash.exists( signal_ports[i][j] )",
              internal_error_of([&] { translator.translate(config, chip.get()); }));
    // An earlier record whose CLK0 signal is 500 leaves it in the map.
    set("CLK0", 500);
    // With CLK0 itself at 500 the lookup succeeds. The translator keeps the entry, so the next
    // call passes although CLK0 is back at 33. The result for a record can thus depend on what the
    // same translator handled before.
    translator.translate(config, chip.get());
    set("CLK0", 33);
    EXPECT_EQ("", internal_error_of([&] { translator.translate(config, chip.get()); }));
}

TEST_F(QmM10k, HeldSettingsKeepTheirValuesAndADifferentRamModeIsReported) {
    // Written before translation. Defaults fill only settings that have no value yet, so this one
    // has to survive.
    instance().set_symbol(BCM_SYMBOL("CGA_ENUM_MM_M10K_XCORE_MUX__XCORE__M10K_PACK_MODE"), BCM_SYMBOL("OTHER_VALUE"));
    translator.translate(config, chip.get());
    EXPECT_EQ("OTHER_VALUE", setting("CGA_ENUM_MM_M10K_XCORE_MUX__XCORE__M10K_PACK_MODE"));
    EXPECT_EQ(SIMPLE, setting(RAM_MODE));
    set("LOGICAL_MODE", 4);
    // The RAM mode is treated more strictly than the defaults: the first translation wrote the
    // simple value, and mode 4 now asks for the true-dual one. The error gives the instance, the
    // setting and both values in the order they were set.
    EXPECT_EQ(std::string("M10K attribute M10K_X5_Y1__") + RAM_MODE + " was set to two different values:\n" + SIMPLE +
                  "\nthen\n" + TRUE_DUAL,
              internal_error_of([&] { translator.translate(config, chip.get()); }));
}

TEST_F(QmM10k, RegistrarMakesTheModuleForFamilyEightOnly) {
    U2B2_MODULE_REGISTRAR* registrar = U2B2_MODULE_REGISTRY::get_instance()->registrars()[4];
    ASSERT_NE(nullptr, dynamic_cast<U2B2_QM_M10K_REGISTRAR*>(registrar));
    // Family 41 has its own embedded-RAM module under the key "m20k", so this registrar must
    // decline it.
    EXPECT_EQ(nullptr, registrar->create(static_cast<DEV_FAMILY_ENUM>(41)));
    U2B2_MODULE* module = registrar->create(static_cast<DEV_FAMILY_ENUM>(8));
    ASSERT_NE(nullptr, module);
    EXPECT_EQ(BCM_SYMBOL("m10k"), module->get_type());
    delete module;
}

// ---- ::vornexa::u2b2_core -------------------------------------------------------------

std::string eval(Tcl_Interp* interp, const std::string& script, int* rc) {
    *rc = Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL);
    // The interpreter owns the result string and may replace it at the next evaluation, so it is
    // copied into the returned value.
    return Tcl_GetStringResult(interp);
}

TEST(U2b2CoreTcl, TextsInEachState) {
    Tcl_Interp* interp = ktcl_create_interpreter();
    ASSERT_NE(nullptr, interp);
    int rc = 0;
    // An empty file name makes Tcl load a package that is already linked into the process and
    // registered under the given name, so no library file is searched for.
    ASSERT_EQ("", eval(interp, "load {} U2b2_core", &rc));
    ASSERT_EQ(TCL_OK, rc);
    eval(interp, "namespace import ::vornexa::u2b2_core::*", &rc);
    ASSERT_EQ(TCL_OK, rc);
    // The first state has no interface object. The command fails with the same message as later,
    // when the object exists but is not bound to an entry.
    EXPECT_NE(std::string::npos, eval(interp, "u2b2_run_prototype", &rc).find("Load netlists first"));
    EXPECT_EQ(TCL_ERROR, rc);
    EXPECT_EQ("1", eval(interp, "u2b2_initialize", &rc));
    EXPECT_EQ(TCL_OK, rc);
    EXPECT_NE(nullptr, U2B2_TCL_INTERFACE::get_instance());
    // An interface object without a bound entry has nothing to map.
    EXPECT_NE(std::string::npos, eval(interp, "u2b2_run_prototype", &rc).find("Load netlists first"));
    EXPECT_EQ(TCL_ERROR, rc);
    EXPECT_EQ("1", eval(interp, "u2b2_uninitialize", &rc));
    EXPECT_EQ(nullptr, U2B2_TCL_INTERFACE::get_instance());
    // A wrong option must be rejected before anything is created, so a failed call leaves no
    // interface object behind.
    eval(interp, "u2b2_initialize -bogus", &rc);
    EXPECT_EQ(TCL_ERROR, rc);
    EXPECT_EQ(nullptr, U2B2_TCL_INTERFACE::get_instance());
    // This call succeeds, yet it creates no interface object either. A return of TCL_OK is
    // therefore not enough to conclude that the package is initialized.
    eval(interp, "u2b2_initialize -he", &rc);
    EXPECT_EQ(TCL_OK, rc);
    EXPECT_EQ(nullptr, U2B2_TCL_INTERFACE::get_instance());
}

}  // namespace
