// Builds the routing-switch files of a device database: for every device,
// the family-level RSI name its search falls back to gets the family's text
// (<base>.rsi) and the archive that the system's own RSI reader and archive
// writer make of it (<base>_rsi.ddb). The catalogue archives must exist.
//
// usage: vornexa_rsi_build RSI_TEXT_DIR DDB_DIR
#include <cstdio>
#include <set>
#include <string>

#include "basicutil.h"
#include "dev_family_info_mgr_body.h"
#include "dev_path.h"
#include "dev_routing_switch_info.h"
#include "diagpost.h"
#include "vx_test_support.h"

namespace {

// "<dir>/<base>_rsi.ddb" or "<dir>/<base>.rsi" to "<dir>/<base>".
std::string stem_of(const std::string& path) {
    for (const char* tail : {"_rsi.ddb", ".rsi"}) {
        const std::string t(tail);
        if (path.size() > t.size() && gen_stricmp(path.c_str() + path.size() - t.size(), tail) == 0)
            return path.substr(0, path.size() - t.size());
    }
    return std::string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RSI_TEXT_DIR DDB_DIR\n", argv[0]);
        return 2;
    }
    try {
        gen_set_device_db_fullpath(argv[2]);
        std::set<std::string> written;
        for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d) {
            const DEV_DEVICE_ENUM device = static_cast<DEV_DEVICE_ENUM>(d);
            const DEV_FAMILY_ENUM external = DEV_PART_MANAGER_EXTERNAL_FAMILY_VIEW().get_external_family_of(device);
            const DEV_FAMILY_ENUM internal = DEV_PART_MANAGER_INTERNAL_FAMILY_VIEW().get_internal_family_of(device);
            FIO_PATH found;
            DEV_PATH::get_existing_device_file_path(external, internal, "rsi", &found, nullptr, nullptr);
            const std::string stem = stem_of(found.fullpath());
            if (stem.empty() || !written.insert(stem).second) continue;
            const std::string name = FIO_PATH(stem).filename();
            const std::string text_source = std::string(argv[1]) + "/" + name + ".rsi";
            const std::string text = vxtest::read_file(text_source);
            if (text.empty()) {
                std::fprintf(stderr, "vornexa_rsi_build: no RSI text %s\n", text_source.c_str());
                return 1;
            }
            vxtest::write_file(stem + ".rsi", text);
            DEV_ROUTING_SWITCH_INFO_BODY body;
            body.read_rsi_file(FIO_PATH(text_source));
            if (!body.write_rsi_to_pdb(FIO_PATH(stem + "_rsi.ddb"), 9)) {
                std::fprintf(stderr, "vornexa_rsi_build: failed writing %s_rsi.ddb\n", stem.c_str());
                return 1;
            }
        }
    } catch (const ERR_MSG_EXCEPTION& e) {
        std::fprintf(stderr, "vornexa_rsi_build: %s\n", e.text().c_str());
        return 1;
    }
    return 0;
}
