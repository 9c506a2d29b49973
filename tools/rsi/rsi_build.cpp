// Builds the routing-switch files of a device database: for every device,
// the family-level RSI name its search falls back to gets the family's text
// (<base>.rsi) and the archive that the system's own RSI reader and archive
// writer make of it (<base>_rsi.ddb). The catalogue archives must exist.
//
// usage: vornexa_rsi_build RSI_TEXT_DIR DDB_DIR
#include <set>
#include <string>

#include "basicutil.h"
#include "dev_family_info_mgr_body.h"
#include "dev_path.h"
#include "dev_routing_switch_info.h"
#include "diagpost.h"
#include "vx_sample_build.h"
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
    return vxsample::run(argc, argv, "vornexa_rsi_build", "RSI_TEXT_DIR DDB_DIR", [](const std::vector<std::string>& args) {
        gen_set_device_db_fullpath(args[1].c_str());
        std::set<std::string> written;
        return vxsample::for_each_device([&](DEV_DEVICE_ENUM device, const std::string&) {
            const DEV_FAMILY_ENUM external = DEV_PART_MANAGER_EXTERNAL_FAMILY_VIEW().get_external_family_of(device);
            const DEV_FAMILY_ENUM internal = DEV_PART_MANAGER_INTERNAL_FAMILY_VIEW().get_internal_family_of(device);
            FIO_PATH found;
            DEV_PATH::get_existing_device_file_path(external, internal, "rsi", &found, nullptr, nullptr);
            const std::string stem = stem_of(found.fullpath());
            if (stem.empty() || !written.insert(stem).second) return true;
            const std::string name = FIO_PATH(stem).filename();
            const std::string text_source = args[0] + "/" + name + ".rsi";
            const std::string text = vxtest::read_file(text_source);
            if (text.empty()) return vxsample::fail("no RSI text %s", text_source.c_str());
            vxtest::write_file(stem + ".rsi", text);
            DEV_ROUTING_SWITCH_INFO_BODY body;
            body.read_rsi_file(FIO_PATH(text_source));
            if (!body.write_rsi_to_pdb(FIO_PATH(stem + "_rsi.ddb"), 9))
                return vxsample::fail("failed writing %s_rsi.ddb", stem.c_str());
            return true;
        });
    });
}
