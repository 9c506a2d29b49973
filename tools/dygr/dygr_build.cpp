// Writes the sample delay model of one range-mode device of the sample
// database: the model filled over the device's synthetic routing graph, in
// the archive segment of its normal corner at the path the loader reads.
//
// usage: vornexa_dygr_build DDB_DIR STAMP
#include <cstdio>
#include <fstream>

#include "basicutil.h"
#include "diagpost.h"
#include "dygr_sample_model.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DDB_DIR STAMP\n", argv[0]);
        return 2;
    }
    try {
        gen_set_device_db_fullpath(argv[1]);
        const DEV_DEVICE_ENUM device = dygrsample::range_mode_device();
        std::unique_ptr<DEV_DEVICE> dev = device == DEV_DEVICE_INVALID ? nullptr : dygrsample::load_device(device);
        if (!dev) {
            std::fprintf(stderr, "vornexa_dygr_build: no range-mode device with basic data in %s\n", argv[1]);
            return 1;
        }
        DYGR_FITTER_DELAY_INFO_BODY body;
        if (!dygrsample::fill_model(body, *dygrsample::die_of(*dev))) {
            std::fprintf(stderr, "vornexa_dygr_build: the routing graph of %s does not load\n",
                         dstr_get_debug_string(device));
            return 1;
        }
        const FIO_PATH path = dygrsample::archive_path(*dev->get_basic_info());
        const std::string segment = DYGR_FITTER_DELAY_INFO_BODY::fdi_segment_name(false);
        if (!body.write_body_to_archive(path.fullpath(), segment)) {
            std::fprintf(stderr, "vornexa_dygr_build: failed writing %s\n", path.fullpath().c_str());
            return 1;
        }
        std::ofstream(argv[2]) << dstr_get_debug_string(device) << "\t" << path.fullpath() << "\t" << segment << "\n";
    } catch (const ERR_MSG_EXCEPTION& e) {
        std::fprintf(stderr, "vornexa_dygr_build: %s\n", e.text().c_str());
        return 1;
    }
    return 0;
}
