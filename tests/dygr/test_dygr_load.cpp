// Loading a delay model: every route of load_data_from_ascii (the text file,
// a builder stand-in through its interface, the delay builder's need of the
// die's views, the outside builder library by full path with the cache file
// beside the FDI file), the archive by device path and corner, the facade's
// corner handling and the nine C entry points.
#include <dlfcn.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "dev_path.h"
#include "dygr_fdi_test_support.h"
#include "dygr_fitter_delay_info_parser.h"
#include "dygr_test_support.h"
#include "startupopts.h"
#include "vx_test_support.h"

using namespace dygrtest;

namespace {

using BODY = DYGR_FITTER_DELAY_INFO_BODY;
using RT = DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE;
const int k_timing_operating_conditions = 116;
const int k_ddb_fdi_support = 180;

// A builder double: one constant element and one LAB delta, counted.
class TEST_BUILDER : public BODY::DELAY_BUILDER {
public:
    // The call is counted before anything can fail, so a build that stops part way still counts.
    // The same method serves the loader through set_delay_builder and write_archive, which calls
    // it directly.
    void build(BODY& body) override {
        ++m_calls;
        auto* e = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_CONSTANT, DEV_ELEMENT_LOCAL);
        e->set_average_linear_delays(ns(1, 2), S0);
        body.add_fitter_delay_element(e);
        body.set_lab_output_mode_delta_delay(DB_OUTPUT_READ_DATA, ns(0.5f, 0.5f), S0);
        // The stop comes after the element and the LAB delta are already in the body, so a test
        // that then finds the body empty has seen added content taken back, not a build that never
        // began.
        if (m_fail) VX_INTERNAL_ERROR("builder stopped");
    }
    int m_calls = 0;
    bool m_fail = false;
};

// Installs a builder for the test and removes it again.
class SCOPED_BUILDER {
public:
    // set_delay_builder hands back the builder it replaces, and the destructor puts that one back,
    // so scopes can nest. Declare the builder before its scope: locals are destroyed in reverse
    // order, and the builder must outlive its installation.
    explicit SCOPED_BUILDER(BODY::DELAY_BUILDER* b) : m_previous(BODY::set_delay_builder(b)) {}
    ~SCOPED_BUILDER() { BODY::set_delay_builder(m_previous); }

private:
    BODY::DELAY_BUILDER* m_previous;
};

// Turns a body into the text the writer produces, by way of the syntax tree. The tests use it as
// the expected content of written files and to compare two bodies by everything the writer prints.
std::string text_of(BODY& b) {
    DYGR_FITTER_DELAY_INFO_PARSER writer(&b);
    DYGR_SYNTAX_PARSER printer(writer.create_syntax_tree());
    return printer.print_syntax_tree();
}

// Counts the regular files directly in the directory. Subdirectories are neither counted nor
// entered, since is_regular_file adds 1 or 0 for each entry and the iterator is not recursive.
std::size_t files_in(const std::string& dir) {
    std::size_t n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) n += e.is_regular_file();
    return n;
}

TEST(LoadFromText, TheBuilderWritesTheFileAndASecondBodyReadsItBack) {
    BOUND_DEVICE device({});
    TEST_BUILDER builder;
    SCOPED_BUILDER scoped(&builder);
    const FIO_PATH fdi(device.path("model.fdi"));
    // The body is empty and model.fdi does not exist yet, so this call has to go through the
    // installed builder and then write the file.
    ASSERT_TRUE(device.body()->load_data_from_ascii(device.die(), fdi));
    EXPECT_EQ(builder.m_calls, 1);
    EXPECT_TRUE(device.body()->is_data_loaded());
    ASSERT_TRUE(std::filesystem::exists(fdi.fullpath()));
    EXPECT_EQ(vxtest::read_file(fdi.fullpath()), text_of(*device.body()));
    // A loaded body changes nothing, not even with the file gone.
    std::filesystem::remove(fdi.fullpath());
    // The null die is deliberate: a loaded body returns true before the die is looked at. On a
    // body that is not loaded the same argument raises "die_info != 0", as a later test checks.
    EXPECT_TRUE(device.body()->load_data_from_ascii(nullptr, fdi));

    BOUND_DEVICE again({});
    // The first body writes its text into the second device's directory. The builder stays
    // installed, so a call count still at 1 after the next load proves that an existing file is
    // preferred to building.
    device.body()->dump_to_ascii(FIO_PATH(again.path("model.fdi")));
    const FIO_PATH copy(again.path("model.fdi"));
    ASSERT_TRUE(again.body()->load_data_from_ascii(again.die(), copy));
    EXPECT_EQ(builder.m_calls, 1);  // read, not built
    EXPECT_TRUE(again.body()->has_fitter_delay_element(DEV_ELEMENT_LOCAL));
    // Reading writes the writer's form beside the file, and nothing else.
    EXPECT_EQ(vxtest::read_file(copy.fullpath() + ".from_ascii"), text_of(*again.body()));
    EXPECT_EQ(files_in(again.dir()), 2u);  // model.fdi and model.fdi.from_ascii
}

TEST(LoadFromText, AFailedReadOrBuildLeavesTheBodyAsItWas) {
    BOUND_DEVICE device({});
    const std::string dev = dstr_get_debug_string(device.device_enum());
    const std::string speed = dstr_get_debug_string(BOUND_DEVICE::speed());
    // The text opens with the device's own name and speed grade and a complete LOCAL element, and
    // goes wrong only at SWITCH_DELAYS. The parser therefore has good data behind it when it
    // fails, and the body must still end up without elements.
    devtest::put_file(device.dir(), "bad.fdi",
                      "DEVICE [ " + dev + " ] SPEED_GRADE [ " + speed +
                          " ] ELEMENT_DELAYS [ {LOCAL [ TIMING_PATTERN [ CONSTANT ] DELAY [ {POWER_SETTING [ "
                          "MAX_SETTING ] RISE [ 1e-9 ] FALL [ 1e-9 ]} ] ]} ] SWITCH_DELAYS NOT_A_SECTION\n");
    EXPECT_EQ(internal_error_of([&] { device.body()->load_data_from_ascii(device.die(), FIO_PATH(device.path("bad.fdi"))); }),
              "FDI parsing error.");
    EXPECT_FALSE(device.body()->is_data_loaded());
    EXPECT_TRUE(device.body()->get_vector_of_contained_elements().empty());
    EXPECT_FALSE(std::filesystem::exists(device.path("bad.fdi.from_ascii")));
    // A file that is no syntax tree at all.
    devtest::put_file(device.dir(), "broken.fdi", "DEVICE [ ");
    // The bracket is never closed, so no tree comes out and the error is about the missing root.
    // The bad.fdi case differs: its text yields a tree and fails later with the parser's own
    // message.
    EXPECT_EQ(internal_error_of([&] { device.body()->load_data_from_ascii(device.die(), FIO_PATH(device.path("broken.fdi"))); }),
              "root_node != 0");
    // A builder that stops part way.
    TEST_BUILDER builder;
    builder.m_fail = true;
    SCOPED_BUILDER scoped(&builder);
    EXPECT_EQ(internal_error_of([&] { device.body()->load_data_from_ascii(device.die(), FIO_PATH(device.path("new.fdi"))); }),
              "builder stopped");
    EXPECT_TRUE(device.body()->get_vector_of_contained_elements().empty());
    // The failed build must leave no file behind, because a later load would find it and read it
    // instead of building.
    EXPECT_FALSE(std::filesystem::exists(device.path("new.fdi")));
}

// With no stand-in installed the loader runs the delay builder, which needs
// the die's views: a die without a routing graph stops before any is built.
TEST(LoadFromText, WithoutAStandInTheBuilderNeedsTheDiesViews) {
    BOUND_DEVICE device({});
    // Passing nullptr removes whatever builder is installed for the length of this test; the scope
    // restores it afterwards.
    SCOPED_BUILDER none(nullptr);
    EXPECT_EQ(internal_error_of([&] { device.body()->load_data_from_ascii(device.die(), FIO_PATH(device.path("x.fdi"))); }),
              "place_info->load_data()");
    EXPECT_FALSE(device.body()->is_data_loaded());
    EXPECT_FALSE(std::filesystem::exists(device.path("x.fdi")));
    // The null die is reported before the die's views are asked for, so the text differs from the
    // error above. x.fdi still does not exist here, which keeps the load on the building route.
    EXPECT_EQ(internal_error_of([&] { device.body()->load_data_from_ascii(nullptr, FIO_PATH(device.path("x.fdi"))); }),
              "die_info != 0");
}

// The outside builder library: the stub, kept loaded by the test so that its
// counts survive the loader's unload.
class BuilderLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        // dlopen counts references per library, so the loader's own open and close of the same
        // path work on this one instance. The function pointers fetched below therefore read the
        // very counters that the loader's calls change.
        m_stub = dlopen(STUB_DELAYMAKER, RTLD_NOW);
        ASSERT_NE(m_stub, nullptr) << dlerror();
        cache_calls = reinterpret_cast<int (*)()>(dlsym(m_stub, "stub_delaymaker_cache_calls"));
        corner_calls = reinterpret_cast<int (*)()>(dlsym(m_stub, "stub_delaymaker_corner_calls"));
        last_path = reinterpret_cast<const char* (*)()>(dlsym(m_stub, "stub_delaymaker_last_path"));
        cfg_test_set_value("drl_path_delaymaker", STUB_DELAYMAKER);
    }
    void TearDown() override {
        cfg_test_clear_all();
        // A failed assertion in SetUp skips the test body but not TearDown, so the handle can
        // still be null here.
        if (m_stub) dlclose(m_stub);
    }
    void* m_stub = nullptr;
    int (*cache_calls)() = nullptr;
    int (*corner_calls)() = nullptr;
    const char* (*last_path)() = nullptr;
};

TEST_F(BuilderLibrary, IsLoadedByFullPathAndLooksForTheCacheBesideTheFdiFile) {
    BOUND_DEVICE device({k_ddb_fdi_support});
    EXPECT_EQ(BODY::delay_builder_library_path(), STUB_DELAYMAKER);
    // The library's counters run on from test to test within one process, so the checks compare
    // against these starting values and not against fixed numbers.
    const int cache0 = cache_calls(), corner0 = corner_calls();
    const FIO_PATH fdi(device.path("corner.fdi"));
    ASSERT_TRUE(device.body()->load_data_from_ascii(device.die(), fdi));
    EXPECT_EQ(cache_calls(), cache0 + 1);
    EXPECT_EQ(corner_calls(), corner0 + 1);
    EXPECT_EQ(std::string(last_path()), fdi.fullpath());
    EXPECT_FALSE(device.body()->is_data_loaded());  // the library produces the model from the path

    // With the cache file beside the FDI file the cache is not built again.
    devtest::put_file(device.dir(), DEV_PATH::get_device_name_for_fdi_cache(device.device_enum()) + ".fdi_cache.ddb", "x");
    // The body is still not loaded after the first call, so this one goes to the library again.
    // The corner count reaches corner0 + 2 while the cache count stays at cache0 + 1.
    ASSERT_TRUE(device.body()->load_data_from_ascii(device.die(), fdi));
    EXPECT_EQ(cache_calls(), cache0 + 1);
    EXPECT_EQ(corner_calls(), corner0 + 2);
}

TEST_F(BuilderLibrary, AMissingLibraryOrFunctionIsAnInternalErrorWithTheLoadersText) {
    BOUND_DEVICE device({k_ddb_fdi_support});
    cfg_test_set_value("drl_path_delaymaker", device.path("no_such_library.so").c_str());
    std::string error =
        internal_error_of([&] { device.body()->load_data_from_ascii(device.die(), FIO_PATH(device.path("c.fdi"))); });
    EXPECT_NE(error.find("no_such_library.so"), std::string::npos) << error;
    // A library without the entry points.
    cfg_test_set_value("drl_path_delaymaker", DYGR_LIBRARY);
    error = internal_error_of([&] { device.body()->load_data_from_ascii(device.die(), FIO_PATH(device.path("c.fdi"))); });
    EXPECT_NE(error.find("fdi_build_create_cache"), std::string::npos) << error;
}

// ---- the archive ------------------------------------------------------------------

// Writes a loaded copy of the builder's model into the device's archive.
std::string write_archive(BOUND_DEVICE& device, bool fast_corner, float scale) {
    // The path is derived from the family and the device name, the place where the loader looks
    // without being given a path. Both corners of a device share this one file and differ only in
    // the segment name.
    FIO_PATH path;
    DEV_PATH::build_family_level_file_path(device.family(), dstr_get_debug_string(device.device_enum()), &path, false);
    std::filesystem::create_directories(std::filesystem::path(path.fullpath()).parent_path());
    auto body = device.new_body();
    TEST_BUILDER builder;
    builder.build(*body);
    // Adds two samples, f times scale for rise and fall alike: 1 and 2 ns with scale 1, 0.8 and
    // 1.6 ns with scale 0.8. The ratio between two archives is thus the same at both samples.
    for (float f : {1.0f, 2.0f}) {
        DYGR_DELAY d = ns(f * scale, f * scale);
        body->add_scaling_factor_computation_data(static_cast<RT>(0), S0, d);
    }
    body->set_data_loaded(true);
    EXPECT_TRUE(body->write_body_to_archive(path.fullpath(), BODY::fdi_segment_name(fast_corner)));
    return path.fullpath();
}

TEST(LoadFromArchive, TheDevicesArchiveAndCornerSegmentGiveALoadedBoundBody) {
    BOUND_DEVICE device({});
    // A missing archive, like a missing segment further down, gives a null pointer and no error.
    EXPECT_EQ(BODY::load_data_from_pdb(device.die(), false), nullptr);  // no archive yet
    const std::string path = write_archive(device, false, 1.0f);
    // The static loaders return a raw pointer that the caller owns, hence the unique_ptr around
    // each successful result.
    std::unique_ptr<BODY> body(BODY::load_data(device.die(), false));
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->is_data_loaded());
    EXPECT_EQ(body->get_die_info(), device.die());
    EXPECT_TRUE(body->has_fitter_delay_element(DEV_ELEMENT_LOCAL));
    EXPECT_EQ(BODY::load_data_from_pdb(device.die(), true), nullptr);  // no fast-corner segment
    // write_data_to_pdb writes the segment the loader reads.
    ASSERT_TRUE(body->write_data_to_pdb(FIO_PATH(path)));
    std::unique_ptr<BODY> again(BODY::load_data_from_pdb(device.die(), false));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(text_of(*again), text_of(*body));
}

TEST(LoadFromArchive, TheFacadeReplacesItsBodyOnlyWhenOneWasLoaded) {
    BOUND_DEVICE device({});
    BODY* before = device.fdi()->get_body();
    EXPECT_FALSE(device.fdi()->load_data(false));
    EXPECT_EQ(device.fdi()->get_body(), before);
    EXPECT_FALSE(device.fdi()->is_data_loaded());
    write_archive(device, false, 1.0f);
    EXPECT_TRUE(device.fdi()->load_data(false));
    BODY* loaded = device.fdi()->get_body();
    // The old pointer is only compared by address. Once a load has succeeded the facade holds
    // another body, so pointers taken from get_body earlier must not be used any more.
    EXPECT_NE(loaded, before);
    EXPECT_TRUE(device.fdi()->is_data_loaded());
    // The archive has no fast-corner segment, yet the call returns true and the body stays the
    // same: an already loaded facade is not loaded again.
    EXPECT_TRUE(device.fdi()->load_data(true));
    EXPECT_EQ(device.fdi()->get_body(), loaded);
}

TEST(LoadFromArchive, SeveralOperatingConditionsFeedTheScalingFactors) {
    for (bool optimize : {false, true}) {
        // Each round needs a fresh device, because a loaded facade keeps its body and the second
        // value of optimize would otherwise have no effect.
        BOUND_DEVICE device({k_timing_operating_conditions});
        write_archive(device, false, 1.0f);
        write_archive(device, true, 0.8f);
        ASSERT_TRUE(device.fdi()->load_data(optimize));
        // With the fast corner loaded, its samples are 0.8 to 1 ns and 1.6 to 2 ns against the
        // other corner, so the factor is 0.8 for rise and fall. Without it each sample is divided
        // by itself, which gives 1.
        auto f = device.fdi()->get_body()->get_delay_scaling_factors(static_cast<RT>(0), 1, false, S0, true);
        // Without the fast corner each sample is its own fast sample.
        EXPECT_FLOAT_EQ(f.first, optimize ? 0.8f : 1.0f) << optimize;
        EXPECT_FLOAT_EQ(f.second, optimize ? 0.8f : 1.0f) << optimize;
    }
    BOUND_DEVICE missing({k_timing_operating_conditions});
    write_archive(missing, false, 1.0f);
    // For a device with this operating-conditions entry the fast segment is required once it is
    // asked for, so its absence raises an error where load_data_from_pdb alone returns null.
    EXPECT_EQ(internal_error_of([&] { missing.fdi()->load_data(true); }), "fdi_ptr != 0");
}

TEST(LoadFromArchive, TheNineEntryPointsBindByName) {
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so the test talks
    // to the instance it is running with and never brings in a second copy.
    void* lib = dlopen(DYGR_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(lib, nullptr);
    // dlsym matches the exact exported string, so every name here must agree with the library
    // letter for letter, unusual spelling included.
    for (const char* name : {"dygr_fdi_drl_mem_new", "dygr_fdi_drl_mem_delete", "dygr_fdi_drl_destory_data",
                             "dygr_fdi_drl_is_data_loaded", "dygr_fdi_drl_set_die_info",
                             "dygr_fdi_drl_load_data_from_ascii", "dygr_fdi_drl_load_data_from_pdb",
                             "dygr_fdi_drl_write_data_to_pdb", "dygr_fdi_drl_load_data"})
        EXPECT_NE(dlsym(lib, name), nullptr) << name;
    // dlsym returns an untyped address and the compiler cannot check these casts. If the
    // parameters of an entry point change, the casts have to change with them.
    auto from_pdb = reinterpret_cast<bool (*)(DYGR_FITTER_DELAY_INFO*, DYGR_DIE_INFO*)>(
        dlsym(lib, "dygr_fdi_drl_load_data_from_pdb"));
    auto load = reinterpret_cast<bool (*)(DYGR_FITTER_DELAY_INFO*)>(dlsym(lib, "dygr_fdi_drl_load_data"));
    auto from_ascii = reinterpret_cast<bool (*)(DYGR_FITTER_DELAY_INFO*, DYGR_DIE_INFO*, const FIO_PATH&)>(
        dlsym(lib, "dygr_fdi_drl_load_data_from_ascii"));
    auto is_loaded = reinterpret_cast<bool (*)(DYGR_FITTER_DELAY_INFO*)>(dlsym(lib, "dygr_fdi_drl_is_data_loaded"));

    BOUND_DEVICE device({});
    BODY* before = device.fdi()->get_body();
    EXPECT_FALSE(from_pdb(device.fdi(), device.die()));
    EXPECT_EQ(device.fdi()->get_body(), before);
    EXPECT_FALSE(load(device.fdi()));
    write_archive(device, false, 1.0f);
    EXPECT_TRUE(from_pdb(device.fdi(), device.die()));
    EXPECT_TRUE(is_loaded(device.fdi()));

    // A second device is needed because the first one's facade is loaded by now, and a loaded body
    // would return true without reading or building.
    BOUND_DEVICE text({});
    TEST_BUILDER builder;
    SCOPED_BUILDER scoped(&builder);
    EXPECT_TRUE(from_ascii(text.fdi(), text.die(), FIO_PATH(text.path("m.fdi"))));
    EXPECT_TRUE(is_loaded(text.fdi()));
    for (const char* name : {"dygr_fdi_drl_load_data", "dygr_fdi_drl_is_data_loaded"})
        EXPECT_EQ(internal_error_of([&] {
                      reinterpret_cast<bool (*)(DYGR_FITTER_DELAY_INFO*)>(dlsym(lib, name))(nullptr);
                  }),
                  "fdi_ptr != NULL");
    // The die is valid here, so the error can only come from the null facade pointer.
    EXPECT_EQ(internal_error_of([&] { from_pdb(nullptr, device.die()); }), "fdi_ptr != NULL");
    // Gives back the reference taken by dlopen above; RTLD_NOLOAD counts one as well.
    dlclose(lib);
}

}  // namespace
