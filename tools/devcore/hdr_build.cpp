// Builds the basic-data archives of the sample device database: every text
// of the manifest is read with the system's own loader into a body set up as
// a caller sets it (device and family), and written as its archive.
//
// usage: vornexa_hdr_build MANIFEST STAMP
//   MANIFEST lines: text path, archive path, device (0: generic), family, and
//   the text's checksum (not read here)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "dev_basic_info.h"
#include "diagpost.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MANIFEST STAMP\n", argv[0]);
        return 2;
    }
    std::ifstream manifest(argv[1]);
    if (!manifest) {
        std::fprintf(stderr, "vornexa_hdr_build: cannot read %s\n", argv[1]);
        return 1;
    }
    int count = 0;
    std::string line;
    try {
        while (std::getline(manifest, line)) {
            if (line.empty()) continue;
            std::istringstream cells(line);
            std::string text, archive;
            int device = 0, family = 0;
            if (!std::getline(cells, text, '\t') || !std::getline(cells, archive, '\t') || !(cells >> device >> family)) {
                std::fprintf(stderr, "vornexa_hdr_build: bad manifest line: %s\n", line.c_str());
                return 1;
            }
            DEV_BASIC_INFO_BODY* body = new DEV_BASIC_INFO_BODY;
            body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), device ? device : DEV_DEVICE_GENERIC);
            body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1), family);
            DEV_BASIC_INFO info(body);
            const FIO_PATH text_path(text);
            if (!info.load_data(&text_path) || !info.get_body()->write_hdr_to_pdb(FIO_PATH(archive), 6)) {
                std::fprintf(stderr, "vornexa_hdr_build: failed writing %s\n", archive.c_str());
                return 1;
            }
            ++count;
        }
    } catch (const ERR_MSG_EXCEPTION& e) {
        std::fprintf(stderr, "vornexa_hdr_build: %s (%s)\n", e.text().c_str(), line.c_str());
        return 1;
    }
    std::ofstream(argv[2]) << count << " basic-data archives\n";
    return 0;
}
