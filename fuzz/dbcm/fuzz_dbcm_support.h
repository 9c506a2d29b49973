// What the block-configuration fuzzers share: the input written as a file in
// the scratch directory of the process (the readers take paths), and a
// device over a small block tree given in the hard-block text form.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "dbcm_device.h"
#include "diagpost.h"
#include "../../tests/vx_test_support.h"

namespace dbcmfuzz {

// The one input file of the process, in its scratch directory.
inline std::string g_input_path;

inline const std::string& write_input(const char* name, const uint8_t* data, size_t size) {
    if (g_input_path.empty()) g_input_path = vxtest::PROCESS_SCRATCH::get("fuzz_dbcm").path(name);
    std::ofstream out(g_input_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return g_input_path;
}

// Quiet posting: the fuzzers feed damaged files on purpose.
inline void silence() {
    static bool done = false;
    if (done) return;
    done = true;
    msg_set_post_sink([](const MSG_POSTED&) {});
    msg_set_debug_sink([](const char*, int, const std::string&) {});
}

constexpr const char* BLOCKS =
    "block cell\n in a b clk\n out o\n sub lut lut\nend\n"
    "block lut\n in a b\n out f\nend\n"
    "block tile\n in clk ena\n out q\n sub c0 cell\n sub c1 cell\nend\n"
    "top tile\n";

// A device with top-level instances t0 and t1 of the tile.
inline std::unique_ptr<DBCM_DEVICE> small_device() {
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("fuzz"));
    std::string error;
    if (!ihc_read_text_form(BLOCKS, *d->get_ihc_factory_manager(), &error)) std::abort();
    d->get_or_create_intent(BCM_SYMBOL("tile"));
    d->add_bcm_intent_instance(BCM_SYMBOL("tile"), BCM_SYMBOL("t0"));
    d->add_bcm_intent_instance(BCM_SYMBOL("tile"), BCM_SYMBOL("t1"));
    d->finalize_block();
    return d;
}

}  // namespace dbcmfuzz
