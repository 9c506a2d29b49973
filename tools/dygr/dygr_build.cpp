// Writes the sample delay models of the sample database, where the loaders
// read them. The first device with basic data of a family of each base family
// the delay builder serves gets its model built over its profile die through
// the loader's text route (FDI text, the normal corner's archive segment and
// the builder's "_fdi_cache" segment); the range-mode sample device is one of
// them. The average-mode and the multi-corner device (families the builder
// does not serve) get theirs filled over their synthetic routing graph, as
// archive segment and FDI text of the normal corner (and of the fast corner
// for the multi-corner family).
//
// usage: vornexa_dygr_build DDB_DIR SCRATCH_DIR
//   SCRATCH_DIR: the builder's working directory (its stage and statistics
//   files), made when missing
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "basicutil.h"
#include "diagpost.h"
#include "dygr_sample_model.h"
#include "familyhelper.h"
#include "filepaths.h"
#include "vx_sample_build.h"

namespace {

// The fast corner's delays against the normal corner's.
constexpr float k_fast_corner_scale = 0.75f;

bool write_corner(DYGR_DIE_INFO& die, const DEV_BASIC_INFO& basic, bool fast_corner) {
    DYGR_FITTER_DELAY_INFO_BODY body;
    if (!dygrsample::fill_model(body, die, fast_corner ? k_fast_corner_scale : 1.0f))
        return vxsample::fail("the routing graph of %s does not load", dstr_get_debug_string(basic.get_device_enum()));
    const std::string archive = dygrsample::archive_path(basic).fullpath();
    if (!body.write_body_to_archive(archive, DYGR_FITTER_DELAY_INFO_BODY::fdi_segment_name(fast_corner)))
        return vxsample::fail("failed writing %s", archive.c_str());
    const FIO_PATH text = dygrsample::fdi_text_path(basic, fast_corner);
    body.dump_to_ascii(text);
    if (!FIO_FILE_SYSTEM::exists(text)) return vxsample::fail("failed writing %s", text.fullpath().c_str());
    return true;
}

// The device is the current one while it is built (the simulator reads it).
class CURRENT_DEVICE {
public:
    explicit CURRENT_DEVICE(DEV_DEVICE* device) { DMGR_UTILITY::set_current_device(device); }
    ~CURRENT_DEVICE() { DMGR_UTILITY::set_current_device(nullptr); }
    CURRENT_DEVICE(const CURRENT_DEVICE&) = delete;
    CURRENT_DEVICE& operator=(const CURRENT_DEVICE&) = delete;
};

// Builds the model of the device through the loader: the archive and the text
// go first, so that the builder makes a fresh cache and the loader builds
// instead of reading. The loader writes the text; the model then goes into
// the archive beside the builder's cache segment.
bool build_model(DEV_DEVICE_ENUM device, double* seconds) {
    std::unique_ptr<DEV_DEVICE> dev = dygrsample::load_device(device);
    if (!dev) return vxsample::fail("the basic data of %s does not load", dstr_get_debug_string(device));
    const DEV_BASIC_INFO& basic = *dev->get_basic_info();
    const std::string archive = dygrsample::archive_path(basic).fullpath();
    const FIO_PATH text = dygrsample::fdi_text_path(basic, false);
    std::error_code ec;
    std::filesystem::remove(archive, ec);
    std::filesystem::remove(text.fullpath(), ec);

    const auto start = std::chrono::steady_clock::now();
    DYGR_FITTER_DELAY_INFO_BODY body;
    {
        CURRENT_DEVICE current(dev.get());
        if (!body.load_data_from_ascii(dygrsample::die_of(*dev), text) || !body.is_data_loaded())
            return vxsample::fail("the delay builder made no model of %s", dstr_get_debug_string(device));
    }
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!FIO_FILE_SYSTEM::exists(text)) return vxsample::fail("failed writing %s", text.fullpath().c_str());
    if (!body.write_body_to_archive(archive, DYGR_FITTER_DELAY_INFO_BODY::fdi_segment_name(false)))
        return vxsample::fail("failed writing %s", archive.c_str());
    return true;
}

bool build_served_families(const std::string& ddb_dir) {
    double total = 0;
    for (int family : dygrsample::built_families()) {
        const DEV_DEVICE_ENUM device = dygrsample::first_device_of_family(family);
        if (device == DEV_DEVICE_INVALID)
            return vxsample::fail("no device with basic data of family %s in %s",
                                  dstr_get_debug_string(static_cast<DEV_FAMILY_ENUM>(family)), ddb_dir.c_str());
        double seconds = 0;
        if (!build_model(device, &seconds)) return false;
        total += seconds;
        std::printf("vornexa_dygr_build: %s built in %.2f s\n", dstr_get_debug_string(device), seconds);
    }
    std::printf("vornexa_dygr_build: %zu delay models built in %.2f s\n", dygrsample::built_families().size(), total);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    return vxsample::run(argc, argv, "vornexa_dygr_build", "DDB_DIR SCRATCH_DIR", [](const std::vector<std::string>& args) {
        gen_set_device_db_fullpath(args[0].c_str());
        std::error_code ec;
        std::filesystem::create_directories(args[1], ec);
        if (ec || ::chdir(args[1].c_str()) != 0)
            return vxsample::fail("cannot work in %s", args[1].c_str());
        if (!build_served_families(args[0])) return false;

        using dygrsample::SAMPLE_KIND;
        const DEV_DEVICE_ENUM range = dygrsample::sample_device(SAMPLE_KIND::RANGE_MODE);
        bool range_built = false;
        for (int family : dygrsample::built_families())
            range_built = range_built || (range != DEV_DEVICE_INVALID && dygrsample::first_device_of_family(family) == range);
        if (!range_built) return vxsample::fail("the range-mode sample device is none of the built ones");

        for (SAMPLE_KIND kind : {SAMPLE_KIND::AVERAGE_MODE, SAMPLE_KIND::MULTI_CORNER}) {
            const DEV_DEVICE_ENUM device = dygrsample::sample_device(kind);
            std::unique_ptr<DEV_DEVICE> dev = device == DEV_DEVICE_INVALID ? nullptr : dygrsample::load_device(device);
            if (!dev)
                return vxsample::fail("no %s device with basic data in %s", dygrsample::kind_name(kind), args[0].c_str());
            DYGR_DIE_INFO& die = *dygrsample::die_of(*dev);
            if (!write_corner(die, *dev->get_basic_info(), false)) return false;
            if (kind == SAMPLE_KIND::MULTI_CORNER && !write_corner(die, *dev->get_basic_info(), true)) return false;
        }
        return true;
    });
}
