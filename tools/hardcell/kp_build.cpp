// Builds the hard-cell archives of the sample device database: each
// information text of the manifest (with its included library text) is read
// with the system's own reader and written as ddb_<family>_kpi.ddb and
// ddb_<family>_<type>_lib.ddb in its folder.
//
// usage: vornexa_kp_build MANIFEST STAMP
//   MANIFEST lines: information text, folder, family name in lower case
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "dev_kp_info.h"
#include "diagpost.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MANIFEST STAMP\n", argv[0]);
        return 2;
    }
    std::ifstream manifest(argv[1]);
    if (!manifest) {
        std::fprintf(stderr, "vornexa_kp_build: cannot read %s\n", argv[1]);
        return 1;
    }
    int count = 0;
    std::string line;
    try {
        while (std::getline(manifest, line)) {
            if (line.empty()) continue;
            std::istringstream cells(line);
            std::string info, folder, family;
            if (!std::getline(cells, info, '\t') || !std::getline(cells, folder, '\t') || !std::getline(cells, family)) {
                std::fprintf(stderr, "vornexa_kp_build: bad manifest line: %s\n", line.c_str());
                return 1;
            }
            DEV_KP_INFO_BODY body;
            body.read_kp_info_file(FIO_PATH(info));
            const FIO_PATH kpi(folder + "/ddb_" + family + "_kpi.ddb");
            FIO_PATH libs(folder + "/ddb_" + family + ".ddb");
            if (!body.write_kp_info_to_pdb(&kpi, 6) ||
                !body.write_lib_data_to_pdb(body.get_family(), DEV_KP_RECORD_MAX, &libs, 6)) {
                std::fprintf(stderr, "vornexa_kp_build: failed writing the archives of %s\n", info.c_str());
                return 1;
            }
            ++count;
        }
    } catch (const ERR_MSG_EXCEPTION& e) {
        std::fprintf(stderr, "vornexa_kp_build: %s (%s)\n", e.text().c_str(), line.c_str());
        return 1;
    }
    std::ofstream(argv[2]) << count << " hard-cell information archives\n";
    return 0;
}
