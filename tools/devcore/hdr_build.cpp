// Builds the basic-data archives of the sample device database: every text
// of the manifest is read with the system's own loader into a body set up as
// a caller sets it (device and family), and written as its archive.
//
// usage: vornexa_hdr_build MANIFEST STAMP
//   MANIFEST lines: text path, archive path, device (0: generic), family, and
//   the text's checksum (not read here)
#include <fstream>
#include <sstream>
#include <string>

#include "dev_basic_info.h"
#include "vx_sample_build.h"

int main(int argc, char** argv) {
    return vxsample::run(argc, argv, "vornexa_hdr_build", "MANIFEST STAMP", [](const std::vector<std::string>& args) {
        const int count = vxsample::for_each_manifest_line(args[0], 4, [](const std::vector<std::string>& cells) {
            const std::string& archive = cells[1];
            std::istringstream numbers(cells[2] + ' ' + cells[3]);
            int device = 0, family = 0;
            if (!(numbers >> device >> family))
                return vxsample::fail("bad device or family in the manifest line of %s", cells[0].c_str());
            DEV_BASIC_INFO_BODY* body = new DEV_BASIC_INFO_BODY;
            body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), device ? device : DEV_DEVICE_GENERIC);
            body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1), family);
            DEV_BASIC_INFO info(body);
            const FIO_PATH text_path(cells[0]);
            if (!info.load_data(&text_path) || !info.get_body()->write_hdr_to_pdb(FIO_PATH(archive), 6))
                return vxsample::fail("failed writing %s", archive.c_str());
            return true;
        });
        if (count < 0) return false;
        std::ofstream(args[1]) << count << " basic-data archives\n";
        return true;
    });
}
