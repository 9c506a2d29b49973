// Fuzz target of the package archive reader: any bytes as a ".ddb" file. A
// damaged archive may raise PDB_DATABASE_EXCEPTION or an internal error; it
// must never crash, hang or leak, and a package it gives back is whole.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "dev_pkg_info.h"
#include "diagpost.h"
#include "persiststore.h"
#include "../../tests/vx_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = vxtest::PROCESS_SCRATCH::get("fuzz_pkg_archive").path("input_pkg.ddb");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        DEV_PKG_INFO_BODY* body = DEV_PKG_INFO_BODY::load_pkg_from_pdb(FIO_PATH(path));
        if (body != nullptr) {
            // Every pin answers its name lookup and pad ids.
            for (unsigned i = 0; i < body->get_number_of_pins(); ++i) body->get_list_of_pad_ids(i);
            for (auto* e = body->get_ids_by_string().get_first(); e; e = e->get_next())
                if (body->get_pin(e->get_value()) == nullptr) __builtin_trap();
        }
        delete body;
    } catch (const PDB_DATABASE_EXCEPTION&) {
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    std::remove(path.c_str());
    return 0;
}
