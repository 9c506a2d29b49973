// The routing-netlist text reader over arbitrary bytes, built over a small
// atom netlist: bad input is refused with its line, never a crash, a hang or
// a leak; a netlist built writes a text that reads and builds back to the
// same text.
#include <cstdint>
#include <memory>
#include <string>

#include "cellnetlist.h"
#include "chipentries.h"
#include "routeconstraints.h"
#include "routingnetlist.h"

namespace {

// Atom 4 with a DATAB input and a DATAOUT output, and an empty routing netlist.
std::unique_ptr<CDB_CHIP_DB_ENTRY> make_entry() {
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry(new CDB_CHIP_DB_ENTRY(0));
    CDB_ATOM_NETLIST* netlist = new CDB_ATOM_NETLIST();
    netlist->set_own_all_nodes(true);
    CDB_ATOM_NODE* atom = new CDB_ATOM_NODE(CDB_ATOM_CALDRIX_LCELL_COMB);
    atom->set_id(4);
    const auto in_type = static_cast<DB_INPUT_PORT_TYPE>(13);
    const auto out_type = static_cast<DB_OUTPUT_PORT_TYPE>(1);
    atom->set_input_term_by_type(atom->make_input_term(in_type), in_type, 0);
    atom->set_output_term_by_type(atom->make_output_term(out_type), out_type, 0);
    netlist->add_node(atom);
    entry->set_atom_netlist(netlist);
    entry->set_re_netlist(new CDB_RE_NETLIST());
    return entry;
}

bool build(const std::string& text, CDB_CHIP_DB_ENTRY& entry) {
    RCF_DRL_RCF_WRAPPER rcf;
    return rcf.read_text("fuzz.rcf", text.data(), text.size()) &&
           rcf.build_netlist(entry.get_atom_netlist(), entry.get_re_netlist(), 0);
}

std::string format(CDB_CHIP_DB_ENTRY& entry) {
    RCF_DRL_RCF_WRAPPER rcf;
    rcf.set_chip_db_entry(&entry, 0);
    std::string text;
    if (!rcf.format_text(&text)) __builtin_trap();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry = make_entry();
    if (!build(std::string(reinterpret_cast<const char*>(data), size), *entry)) return 0;
    const std::string first = format(*entry);
    std::unique_ptr<CDB_CHIP_DB_ENTRY> again = make_entry();
    if (!build(first, *again) || format(*again) != first) __builtin_trap();
    return 0;
}
