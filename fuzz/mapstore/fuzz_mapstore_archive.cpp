// The configuration-store manager's project-database reader over arbitrary
// bytes: a damaged archive leaves no manager, never a crash, a hang or a
// leak; a manager read back answers every location it holds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "basicutil.h"
#include "diagpost.h"
#include "hiername.h"
#include "u2b2_cfg_db_manager.h"
#include "../../tests/vx_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    static std::string g_path;
    static HDB_SECTION compiler("fuzz");
    static HDB_NAME_MGR names(&compiler);
    if (!ready) {
        ready = true;
        msg_set_post_sink([](const MSG_POSTED&) {});
        msg_set_debug_sink([](const char*, int, const std::string&) {});
        hdb_set_current_name_mgr(&names);
        vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get("fuzz_mapstore_archive");
        gen_set_project_db_directory(scratch.dir().c_str());
        g_path = scratch.path(std::filesystem::path(gen_generate_pdb_filename("fuzz", "u2b2_db_cfg_db")).filename());
    }
    {
        std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    U2B2_CFG_DB_MANAGER::read_from_pdb();
    if (U2B2_CFG_DB_MANAGER* m = U2B2_CFG_DB_MANAGER::get_instance()) {
        for (unsigned a = 0; a < 64; ++a) (void)m->get_location(a, false);
        (void)m->get_num_layers();
    }
    U2B2_CFG_DB_MANAGER::destroy_instance();
    return 0;
}
