// The memory-mode and UIB record helpers and the UIB binder over random z
// values (negative, 20 or more, 60, not a multiple of 3) and random graph-node
// names (short, a non-digit at position 8): the slices, the data-output and
// control paths and the UIB bindings. An internal error is an accepted
// answer; anything else (a crash, a sanitizer report) is a fault.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diagpost.h"
#include "u2b2_lutram_config_helper.h"
#include "u2b2_ram_test_support.h"
#include "u2b2_uib_config_helper.h"
#include "u2b2_xj_uib_ibr.h"

namespace {

// Reads the input byte by byte without owning it; once it is used up each draw is 0, so every loop
// count stays bounded and the run reaches its end.
struct BYTES {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    unsigned next() { return at < size ? data[at++] : 0u; }
};

// Takes an ERR_MSG_EXCEPTION as an answer and lets other exceptions escape, which ends the run as
// a fault.
template <class F>
void guarded(F f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION&) {
    }
}

// The alternative draw for z covers only -128 to 127, so 30000 and -30000 are reached through this
// table alone.
const int kZ[] = {0, 3, 57, 60, -3, 4, 19, 20, -1, 6, 59, 63, 30000, -30000};
const char* const kNodes[] = {"ale0_out0", "ale9_out3", "ale0_out7", "out0", "ale0_outx", "lsima", "labclkc",
                              "lsimf",     "labclkd",   "clkmx0",    "INVALID", "wdrc0_leima", "rdrc9_uiboutb_r", ""};
const char* const kBasic[] = {"LUTRAM", "UIB_WDRC", "UIB_RDRC", "LCELL_COMB"};
const char* const kInputs[] = {"CLK0", "CLK1", "EXT_CLK", "ENA0", "ENA1", "ENA2", "ACLR", "DATAIN"};
const int kKinds[] = {33, 34, 39, 40, 41, 6, 1026, 7};

// A node name: one of the table's or a few random printable characters.
std::string node_name(BYTES& in) {
    // An odd byte picks from the table; otherwise the name has 0 to 11 characters from '!' to '~',
    // so it can hold no space or newline that would split its line in the graph text.
    if (in.next() & 1) return kNodes[in.next() % (sizeof kNodes / sizeof kNodes[0])];
    std::string name;
    for (unsigned k = in.next() % 12; k > 0; --k) name += static_cast<char>('!' + in.next() % 94);
    return name;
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
    // A graph of random node names (a text the reader refuses leaves the built-in one).
    std::vector<std::string> names;
    std::string text = "vornexa-block-graph 1\n";
    // At least one name is drawn, since the bindings below take an index modulo names.size().
    for (unsigned k = 1 + in.next() % 6; k > 0; --k) {
        names.push_back(node_name(in));
        // Empty names and names with '#' stay out of the text but remain in the list, so a later
        // binding can use a name the graph was never given.
        if (!names.back().empty() && names.back().find('#') == std::string::npos) text += "port " + names.back() + "\n";
    }
    std::string error;
    std::unique_ptr<CDB_IBR_GRAPH> graph = CDB_IBR_GRAPH::parse("fuzz", text.data(), text.size(), &error);
    // This may point into the parsed graph, so that owner must outlive the block built on it.
    const CDB_IBR_GRAPH* used = graph ? graph.get() : CDB_IBR_GRAPH::find(CDB_IBR_SYMBOL("la_mlab"));

    ramtest::NETLIST_OF_ATOMS netlist;
    std::vector<unsigned> ids;
    for (unsigned id = 1, count = 1 + in.next() % 3; id <= count; ++id) {
        const int z = in.next() & 1 ? kZ[in.next() % (sizeof kZ / sizeof kZ[0])] : static_cast<int>(in.next()) - 128;
        ramtest::ATOM& atom = netlist.add(id, z);
        atom.basic_type = kBasic[in.next() % 4];
        for (unsigned k = in.next() % 4; k > 0; --k) {
            ramtest::IN_TERM term{kInputs[in.next() % 8], in.next() % 6};
            term.connected = (in.next() & 3) != 0;
            term.global = in.next() & 1;
            atom.inputs.push_back(term);
        }
        if (in.next() & 1) atom.out(in.next() & 1 ? "DATAOUT" : "PORTBDATAOUT", 1 + in.next() % 5);
        ids.push_back(id);
    }
    {
        ramtest::RECORD record(netlist, "la_mlab", ids);
        CDB_IBR_BLOCK block(CDB_IBR_SYMBOL("la_mlab"), GEN_COORD(1, 1, 0, 0), used);
        record.config().set_ibr_block(&block);
        for (unsigned k = in.next() % 5; k > 0; --k) {
            // The id is 1 to 3 however many atoms exist: with one atom, a drawn 3 binds a port to
            // an atom outside the record.
            const unsigned atom = 1 + in.next() % 3;
            const std::string& node = names[in.next() % names.size()];
            const bool output = in.next() & 1;
            const VSYM type = output ? VSYM(OTERM_SYMBOL("PORTBDATAOUT"))
                                     : VSYM(ITERM_SYMBOL(kInputs[in.next() % 8]));
            if (!node.empty()) block.bind_graph_port_to_logical_port(CDB_IBR_SYMBOL(node), CDB_IBR_LOGICAL_PORT{atom, type, 0});
        }
        const U2B2_LUTRAM_CONFIG_HELPER lutram;
        const U2B2_UIB_CONFIG_HELPER uib;
        // Both helpers run on each atom whatever its basic type, so they also meet types meant for
        // the other.
        for (unsigned id : ids) {
            guarded([&] { lutram.populate_atom_slice_index(&record.config(), id); });
            guarded([&] { lutram.populate_leout_port_type(&record.config(), id); });
            guarded([&] { lutram.set_lcb_input_port_info(&record.config(), id); });
            guarded([&] { lutram.set_default_output_port(&record.config(), id); });
            // The kind is drawn as an argument, before the helper runs, so a refusal does not
            // shift the bytes later steps read.
            guarded([&] { lutram.set_default_input_port(&record.config(), id, static_cast<DB_INPUT_PORT_TYPE>(kKinds[in.next() % 8])); });
            guarded([&] { uib.populate_atom_slice_index(&record.config(), id); });
            guarded([&] { uib.set_ucb_input_port_info(&record.config(), id); });
            guarded([&] { uib.set_ucb_type(&record.config(), id, static_cast<DB_INPUT_PORT_TYPE>(kKinds[in.next() % 8])); });
            // Unlike its neighbours this lookup is unguarded: it has to return normally for any
            // atom and index 0 to 2, even when the steps before it were refused, because an
            // exception here would count as a fault.
            lutram.get_port_path_info(&record.config(), id, static_cast<DB_OUTPUT_PORT_TYPE>(42), in.next() % 3);
        }
        // The binder comes after the helpers, so it sees the properties they recorded, and while
        // the block is still attached.
        guarded([&] { U2B2_XJ_UIB_IBR_SOLVER(&record.config()).populate_ibr(); });
        U2B2_LUTRAM_SLICE_PORT_INFO info;
        // The index runs from -1 to 2, so negative values are tried too.
        guarded([&] { info.set_data_output_port(U2B2_LUTRAM_SLICE_PORT_INFO::LE_OUTPUT_0, static_cast<int>(in.next() % 4) - 1); });
        guarded([&] { info.get_input_port(static_cast<DB_INPUT_PORT_TYPE>(kKinds[in.next() % 8])); });
        // The block is declared after the record and so is destroyed first; detaching it keeps the
        // record from holding a dangling pointer during its own destruction.
        record.config().set_ibr_block(nullptr);
    }
    // The record's scope has closed by now, so nothing of it outlives the manager; dropping the
    // manager keeps one input's state from reaching the next.
    if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
    return 0;
}
