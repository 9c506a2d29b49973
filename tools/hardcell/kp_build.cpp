// Builds the hard-cell archives of the sample device database: each
// information text of the manifest (with its included library text) is read
// with the system's own reader and written as ddb_<family>_kpi.ddb and
// ddb_<family>_<type>_lib.ddb in its folder.
//
// usage: vornexa_kp_build MANIFEST STAMP
//   MANIFEST lines: information text, folder, family name in lower case
#include <fstream>
#include <string>

#include "dev_kp_info.h"
#include "vx_sample_build.h"

int main(int argc, char** argv) {
    return vxsample::run(argc, argv, "vornexa_kp_build", "MANIFEST STAMP", [](const std::vector<std::string>& args) {
        const int count = vxsample::for_each_manifest_line(args[0], 3, [](const std::vector<std::string>& cells) {
            const std::string& info = cells[0];
            const std::string& folder = cells[1];
            const std::string& family = cells[2];
            DEV_KP_INFO_BODY body;
            body.read_kp_info_file(FIO_PATH(info));
            const FIO_PATH kpi(folder + "/ddb_" + family + "_kpi.ddb");
            FIO_PATH libs(folder + "/ddb_" + family + ".ddb");
            if (!body.write_kp_info_to_pdb(&kpi, 6) ||
                !body.write_lib_data_to_pdb(body.get_family(), DEV_KP_RECORD_MAX, &libs, 6))
                return vxsample::fail("failed writing the archives of %s", info.c_str());
            return true;
        });
        if (count < 0) return false;
        std::ofstream(args[1]) << count << " hard-cell information archives\n";
        return true;
    });
}
