// The port-map archive reader over arbitrary bytes: a damaged archive gives
// no database, never a crash, a hang or a leak; a database read back answers
// its queries and writes again.
#include <cstdint>
#include <fstream>
#include <string>

#include "diagpost.h"
#include "u2b2_port_map_db.h"
#include "../../tests/vx_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    static std::string g_path, g_again;
    if (!ready) {
        ready = true;
        msg_set_post_sink([](const MSG_POSTED&) {});
        msg_set_debug_sink([](const char*, int, const std::string&) {});
        vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get("fuzz_port_map_archive");
        g_path = scratch.path("port_map.pdb");
        g_again = scratch.path("again.pdb");
    }
    {
        std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    U2B2_PORT_MAP_DB* db = U2B2_PORT_MAP_DB::read_from_pdb(g_path);
    if (db) {
        for (auto it = db->begin_timing_port_map(); it != db->end_timing_port_map(); ++it)
            (void)db->get(it.get_key(), TIMING).size();
        for (auto it = db->begin_register_map(); it != db->end_register_map(); ++it)
            (void)db->get_logical_registers_for_atom(it.get_key()).size();
        U2B2_PORT_MAP_DB::write_to_pdb(db, g_again);
        delete db;
    }
    return 0;
}
