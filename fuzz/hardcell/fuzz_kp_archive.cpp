// The hard-cell archive readers over arbitrary bytes: the information
// archive (first byte even) and a library archive (odd). A damaged archive
// raises PDB_DATABASE_EXCEPTION or ends in an internal error; what loads is
// queried over all its cells.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "../../tests/vx_test_support.h"
#include "dev_kp_info.h"
#include "diagpost.h"

namespace {

std::string scratch() { return vxtest::PROCESS_SCRATCH::get("fuzz_kp_archive").path("input.ddb"); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    msg_set_post_sink([](const MSG_POSTED&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    const std::string path = scratch();
    vxtest::write_file(path, std::string(reinterpret_cast<const char*>(bytes) + 1, size - 1));
    try {
        if (bytes[0] & 1) {
            DEV_KP_LIBRARY lib(DEV_KP_RECORD_CHLE, 0);
            const FIO_PATH p(path);
            if (lib.load_from_pdb(&p)) {
                std::vector<int> ids;
                lib.get_all_record_ids(&ids);
                for (int id : ids) {
                    lib.get_iport_bodies(id);
                    lib.get_mapped_input_port(id, static_cast<DB_INPUT_PORT_TYPE>(id & 0x3FFF));
                }
            }
        } else {
            DEV_KP_INFO_BODY* body = DEV_KP_INFO_BODY::load_kp_info_from_pdb(FIO_PATH(path));
            if (body) {
                for (const std::string& c : body->get_cnames()) body->get_input_ports(c, false);
                for (int t = 0; t < DEV_KP_RECORD_END; ++t) body->get_version(static_cast<DEV_KP_RECORD_ENUM>(t));
                delete body;
            }
        }
    } catch (const PDB_DATABASE_EXCEPTION&) {
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    std::remove(path.c_str());
    return 0;
}
