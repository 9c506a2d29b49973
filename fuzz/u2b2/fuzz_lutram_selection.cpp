// The memory-mode value selection over random record properties: slice
// atoms (also ids the record lacks), "BLE" values, control and data-output
// paths of every number, contents of any length and address codes. Every
// selection runs; an internal error is an accepted answer, anything else (a
// crash, a sanitizer report) is a fault.
#include <cstdint>
#include <string>
#include <vector>

#include "diagpost.h"
#include "u2b2_lutram_attribute_translator_util.h"
#include "u2b2_lutram_config_helper.h"
#include "u2b2_ram_test_support.h"

namespace {

// Builds a small atom netlist and a record over it from the input bytes, writes random slice, atom
// and port-path properties into that record, then calls the translator's selections over fixed
// index ranges. The bytes form one stream, with zeros after its end, so a choice that reads fewer
// bytes shifts what later ones get. An internal error ends just the selection that raised it. No
// result is compared; the run only has to complete.
struct BYTES {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    unsigned next() { return at < size ? data[at++] : 0u; }
};

// Catches only ERR_MSG_EXCEPTION; an exception of another type leaves the entry point and ends the
// run.
template <class F>
void guarded(F f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION&) {
    }
}

// Serves both as query keys on the atoms and as input port types for the paths, so the two can
// meet on the same number.
const int kKinds[] = {33, 34, 39, 40, 41, 6};
const char* const kInputs[] = {"CLK0", "CLK1", "ENA0", "ENA1", "ENA2", "ACLR"};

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
    for (unsigned id = 1, count = in.next() % 5; id <= count; ++id) {
        ramtest::ATOM& atom = netlist.add(id, static_cast<int>(in.next() % 64));
        atom.basic_type = "LUTRAM";
        atom.alt_ints[128] = static_cast<int>(in.next() % 10) - 1;
        VTL_BOOL_VECTOR content(in.next() % 80);
        for (unsigned k = in.next() % 8; k > 0; --k) {
            const unsigned bit = in.next() % 80;
            // Bit numbers reach 79 while the vector may be shorter or empty, so those beyond its
            // size are dropped before set.
            if (bit < content.size()) content.set(bit);
        }
        atom.alt_bits[0] = content;
        for (unsigned k = in.next() % 4; k > 0; --k) {
            ramtest::IN_TERM term{kInputs[in.next() % 6], 0};
            term.connected = in.next() & 1;
            term.inverted = in.next() & 1;
            term.vcc = in.next() & 1;
            // A term is never tied to both levels, and the gnd byte is read only when vcc is
            // false.
            term.gnd = !term.vcc && (in.next() & 1);
            atom.inputs.push_back(term);
        }
        atom.query1[kKinds[in.next() % 6]] = in.next() & 1;
        atom.query2[kKinds[in.next() % 6]] = in.next() & 1;
        ids.push_back(id);
    }
    {
        // The enclosing block ends the lifetime of record and util before the configuration
        // manager is destroyed below.
        ramtest::RECORD record(netlist, "la_mlab", ids);
        U2B2_CONFIG* config = &record.config();
        const U2B2_LUTRAM_CONFIG_HELPER helper;
        for (unsigned k = in.next() % 12; k > 0; --k) {
            const unsigned slice = in.next() % 22;
            // Gives -1 to 5, while the netlist holds ids 1 to 4 at most, so a slice can name an
            // atom the record lacks. For -1 and 0 only ATOM_ID is written, since the atom calls
            // take an unsigned id.
            const int atom = static_cast<int>(in.next() % 7) - 1;
            helper.set_slice_property(config, slice, "ATOM_ID", atom, true);
            if (atom > 0) {
                helper.set_atom_property(config, static_cast<unsigned>(atom), "BLE", static_cast<int>(in.next() % 3) - 1, true);
                helper.set_port_path_info(config, static_cast<unsigned>(atom), static_cast<DB_OUTPUT_PORT_TYPE>(42), 0,
                                          static_cast<U2B2_LUTRAM_SLICE_PORT_INFO::LE_OUTPUT_TYPE>(in.next() % 8));
                for (unsigned j = in.next() % 6; j > 0; --j)
                    helper.set_port_path_info(config, static_cast<unsigned>(atom),
                                              static_cast<DB_INPUT_PORT_TYPE>(kKinds[in.next() % 6]), 0,
                                              static_cast<U2B2_LUTRAM_SLICE_PORT_INFO::LCB_PORT_TYPE>(in.next() % 15));
            }
        }
        // Created after the last property write, so the selections work on the finished record.
        const U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL util(config);
        for (unsigned a = 0; a < 11; ++a) {
            guarded([&] { util.get_lut_mode(a); });
            guarded([&] { util.get_lut_mask(a); });
        }
        for (unsigned s = 0; s < 21; ++s)
            for (unsigned p = 0; p < 2; ++p) {
                guarded([&] { util.get_register_mode(s, p, in.next() % 2); });
                guarded([&] { util.get_register_clock(s, p); });
                guarded([&] { util.get_register_clear(s, p); });
                // The last argument reaches 2 when p is 1, one past the values p itself takes.
                guarded([&] { util.get_leout(s, p + in.next() % 2); });
            }
        for (unsigned i = 0; i < 4; ++i) {
            guarded([&] { util.get_lab_clear_source(i); });
            guarded([&] { util.get_smxclk_ens(i); });
            guarded([&] { util.get_smxclk_inputs(i); });
            guarded([&] { util.get_labclk_ens(i); });
            guarded([&] { util.get_clkgen_labclk_ens(i); });
        }
        guarded([&] { util.get_secmux_lutram(); });
        guarded([&] { util.get_mcrg_voltage(); });
        guarded([&] { util.get_maddg_voltage(); });
        guarded([&] { util.get_rsmux_sel6(); });
        guarded([&] { util.get_rsmux_sel3(); });
        // These ids come from the atoms added above, so node is not asked for one the netlist
        // lacks.
        for (unsigned id : ids) guarded([&] { util.get_ram_contents(netlist.node(id).get(), in.next() & 1); });
    }
    if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
    return 0;
}
