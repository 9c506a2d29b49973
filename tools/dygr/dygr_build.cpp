// Writes the sample delay models of the sample database: for a device of a
// range-mode, an average-mode and a multi-corner family, the model filled over
// the device's synthetic routing graph, as archive segment and FDI text of
// its normal corner (and of its fast corner, for the multi-corner family),
// where the loaders read them.
//
// usage: vornexa_dygr_build DDB_DIR
#include <memory>
#include <string>
#include <vector>

#include "basicutil.h"
#include "diagpost.h"
#include "dygr_sample_model.h"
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

}  // namespace

int main(int argc, char** argv) {
    return vxsample::run(argc, argv, "vornexa_dygr_build", "DDB_DIR", [](const std::vector<std::string>& args) {
        gen_set_device_db_fullpath(args[0].c_str());
        using dygrsample::SAMPLE_KIND;
        for (SAMPLE_KIND kind : {SAMPLE_KIND::RANGE_MODE, SAMPLE_KIND::AVERAGE_MODE, SAMPLE_KIND::MULTI_CORNER}) {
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
