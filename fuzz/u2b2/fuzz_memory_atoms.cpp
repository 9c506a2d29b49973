// Memory atoms with random parameters: flag vectors of any length, modes
// (valid or not), widths, address ranges, z, physical ports and terms. Every
// RAM query, the contents repacking and both binders run on them; an
// internal error is an accepted answer, anything else (a crash, a sanitizer
// report) is a fault.
#include <cstdint>
#include <string>
#include <vector>

#include "diagpost.h"
#include "u2b2_ram_test_support.h"
#include "u2b2_ram_util.h"
#include "u2b2_xj_lutram_ibr.h"
#include "u2b2_xj_m20k_ibr.h"

namespace {

// A cursor over the input that it does not own. Past the end it yields 0 instead of failing, so
// short input still runs the whole target: an empty one builds one "LUTRAM" atom at z 0 with empty
// flag vectors, and the counted loops draw 0 rounds.
struct BYTES {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    unsigned next() { return at < size ? data[at++] : 0u; }
};

// The draws below index these three tables with the literals 13, 12 and 3; change a table's length
// and its modulus together, or entries go unreached or are read past the end.
const int kModes[] = {0, 1, 2, 4, 5, 8, 10, 16, 20, 32, 40, 3, 41};
const char* const kInputs[] = {"PORTADATAIN", "PORTBDATAIN", "PORTAADDR", "PORTBADDR", "PORTABYTEENAMASKS",
                               "PORTBBYTEENAMASKS", "CLK0", "CLK1", "ENA0", "CLR0", "ACLR", "PORTAWE"};
const char* const kOutputs[] = {"PORTADATAOUT", "PORTBDATAOUT", "Q"};

// Only ERR_MSG_EXCEPTION is swallowed. Queries are wrapped one by one, so a refusal by one does
// not skip those after it.
template <class F>
void guarded(F f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        msg_set_post_sink([](const MSG_POSTED&) {});
        msg_set_debug_sink([](const char*, int, const std::string&) {});
        return true;
    }();
    (void)quiet;
    BYTES in{data, size};
    ramtest::NETLIST_OF_ATOMS netlist;
    std::vector<unsigned> ids;
    const unsigned count = 1 + in.next() % 4;
    for (unsigned id = 1; id <= count; ++id) {
        ramtest::ATOM& atom = netlist.add(id, static_cast<int>(in.next() % 48));
        atom.basic_type = in.next() & 1 ? "RAM" : "LUTRAM";
        for (int port = 0; port < 2; ++port) {
            // An odd first byte gives 87 flags; an even one takes a second byte for a length of 0
            // to 99.
            const unsigned flag_bits = in.next() & 1 ? 87 : in.next() % 100;
            atom.flags[port] = VTL_BOOL_VECTOR(flag_bits);
            for (unsigned k = in.next() % 6; k > 0; --k) {
                const unsigned n = in.next() % 90;
                // The flag number runs to 89 whatever the length, so with 40 flags a drawn 75 is
                // dropped here rather than set out of range.
                if (n < flag_bits) atom.flags[port].set(n);
            }
            atom.width(port, static_cast<int>(in.next() % 42), kModes[in.next() % 13]);
            atom.addresses(port, static_cast<int>(in.next() % 8), static_cast<int>(in.next() * 4));
            atom.set_int(3, port, static_cast<int>(in.next() % 5));
        }
        atom.physical(static_cast<int>(in.next() % 3)).view(static_cast<int>(in.next() % 2));
        atom.content = VTL_BOOL_VECTOR(in.next() * 16);
        for (unsigned k = in.next() % 12; k > 0; --k) {
            ramtest::IN_TERM term{kInputs[in.next() % 12], in.next() % 48};
            // One byte carries five switches and the driver: 0xB3 gives connected, global and
            // has_driver, neither vcc nor gnd, and driver 100 + 5 = 105. Driver ids run from 100
            // to 107, so they never match an atom of this netlist, whose ids are 1 to 4.
            const unsigned how = in.next();
            term.connected = how & 1;
            term.global = how & 2;
            term.vcc = how & 4;
            term.gnd = how & 8;
            term.has_driver = how & 16;
            term.driver = ramtest::DRIVER{100 + (how >> 5), "Q", 0};
            atom.inputs.push_back(term);
        }
        for (unsigned k = in.next() % 6; k > 0; --k)
            atom.outputs.push_back(ramtest::OUT_TERM{kOutputs[in.next() % 3], in.next() % 48, (in.next() & 1) != 0});
        ids.push_back(id);
    }
    for (unsigned id : ids) {
        U2B2_NETLIST::NODE_PTR node = netlist.get_node(id);
        guarded([&] { U2B2_RAM_UTIL::get_ram_mode(node); });
        guarded([&] { U2B2_RAM_UTIL::get_write_mode(node, CDB_RAM_PORT_B); });
        guarded([&] { U2B2_RAM_UTIL::get_same_port_flow_thru(node, CDB_RAM_PORT_A); });
        for (int port : {81, 93, 107, 108, 172, 50})
            guarded([&] { U2B2_RAM_UTIL::get_clock_used(node, static_cast<DB_INPUT_PORT_TYPE>(port)); });
        for (int port : {107, 108, 50})
            guarded([&] { U2B2_RAM_UTIL::get_clear_used(node, static_cast<DB_INPUT_PORT_TYPE>(port)); });
        for (int port : {41, 42, 43}) {
            guarded([&] { U2B2_RAM_UTIL::get_clock_used(node, static_cast<DB_OUTPUT_PORT_TYPE>(port)); });
            guarded([&] { U2B2_RAM_UTIL::get_clear_used(node, static_cast<DB_OUTPUT_PORT_TYPE>(port)); });
        }
        // Four register kinds by three clock ports: twelve guarded calls for each atom.
        for (int kind = 0; kind < 4; ++kind)
            for (int clock : {33, 34, 35})
                guarded([&] {
                    U2B2_RAM_UTIL::get_enable_for_clock(node, static_cast<DB_INPUT_PORT_TYPE>(clock),
                                                        static_cast<U2B2_RAM_UTIL::REGISTER_TYPE>(kind));
                });
    }
    // The block name is drawn independently of the atoms' types, and both binders below run
    // whichever name it is.
    ramtest::RECORD record(netlist, in.next() & 1 ? "mm_m20k" : "la_mlab", ids);
    VTL_BOOL_VECTOR content(8);
    guarded([&] { U2B2_RAM_UTIL::pre_process_memory_initialization(record.config(), 20480, content); });
    guarded([&] { U2B2_XJ_M20K_IBR_SOLVER(&record.config()).populate_ibr(); });
    // This binder works on the same record as the one before, in whatever state that left it, even
    // after a refusal.
    guarded([&] { U2B2_XJ_LUTRAM_IBR_SOLVER(&record.config()).populate_ibr(); });
    return 0;
}
