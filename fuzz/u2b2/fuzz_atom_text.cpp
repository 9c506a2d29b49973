// The atom-netlist text reader over arbitrary bytes, with a current device
// whose die has place blocks: bad input is refused with its line, never a
// crash, a hang or a leak; a netlist read writes a text that reads back to
// the same text.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "cdb_atom_text.h"
#include "chipentries.h"
#include "dev_device.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "routinggraph.h"

namespace {
DEV_DEVICE* make_device() {
    DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
    DYGR_DIE_INFO* die = new DYGR_DIE_INFO();
    body->set_die_info(die);
    DEV_DEVICE* device = new DEV_DEVICE(body);
    DYGR_GRAPH_SHAPE shape;
    shape.nx = 4;
    shape.ny = 4;
    DYGR_GRAPH_SHAPE::KIND local;
    local.type = DEV_ELEMENT_LOCAL;
    local.count = 4;
    shape.kinds = {local};
    die->set_graph_shape(shape);
    die->get_place_info()->load_data();
    return device;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DEV_DEVICE* device = nullptr;
    if (!device) {
        msg_set_post_sink([](const MSG_POSTED&) {});
        msg_set_debug_sink([](const char*, int, const std::string&) {});
        device = make_device();
        DMGR_UTILITY::set_current_device(device);
    }
    std::string error;
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry(
        cdb_parse_atom_netlist("fuzz.atoms", reinterpret_cast<const char*>(data), size, &error));
    if (!entry) {
        if (error.rfind("fuzz.atoms:", 0) != 0) std::abort();
        return 0;
    }
    std::string first;
    if (!cdb_format_atom_netlist(*entry, &first, &error)) std::abort();
    std::unique_ptr<CDB_CHIP_DB_ENTRY> again(cdb_parse_atom_netlist("again.atoms", first.data(), first.size(), &error));
    if (!again) std::abort();
    std::string second;
    if (!cdb_format_atom_netlist(*again, &second, &error) || second != first) std::abort();
    return 0;
}
