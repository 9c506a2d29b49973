// routeconstraints stand-in: the routing-element netlist of a chip entry in a
// text of its own (".rcf"), read over the entry's atom netlist and written
// back unchanged. Line by line ('#' starts a comment line, tokens are
// separated by blanks, CRLF read as LF):
//
//   vornexa-rcf 1                                  first line
//   node <gid>                                     a graph element of the routing graph
//   node <element type>:<index>                    a graph element by its name on the current device's graph
//   node <gid> <element> <name>                    an instance node (element debug name; name escaped, "-": none)
//   input <input type> <index>                     an input object of the node above
//   output                                         an output object of the node above
//   connect <node> <output> <node> <input>         an output object drives an input object
//   connect <node> <output> <node> -               an output object drives the node itself
//   atom_iterm <atom id> <input type> <index> <node> <input>    an atom input term's equivalent
//   atom_oterm <atom id> <output type> <index> <node> <output>  an atom output term's equivalent
//   forest <element>                               a root of the entry's block routing forest
//   child <slot> <element>                         a child of forest slot <slot> (after its others)
//   deleted <slot>                                 forest slot <slot> is marked deleted
//
// Nodes and objects are numbered from 0 in file order (objects per node and
// kind); port types by their debug names; names escape '%', blanks, control
// and non-ASCII bytes as %XX. Connections are written per output object in
// destination order, equivalents in atom-list and term order, the forest's
// slots in slot order (numbered from 0 in file order) and then its deleted
// marks. A forest element is a routing element's gid in decimal, or its name
// on the current device's routing graph ("<element type>:<index>", resolved
// when the netlist is built); the writer names the elements the current
// device's graph names. The forest goes to the chip entry that holds the
// routing netlist built. A graph-element node is named the same way, read
// and written (so that a design can name the routing lines its outputs
// reach, whose element type and index the mapping reads).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class CDB_ATOM_NETLIST;
class CDB_CHIP_DB_ENTRY;
class CDB_RE_NETLIST;
struct RCF_TEXT;

class RCF_DRL_RCF_WRAPPER {
public:
    RCF_DRL_RCF_WRAPPER();
    ~RCF_DRL_RCF_WRAPPER();
    RCF_DRL_RCF_WRAPPER(const RCF_DRL_RCF_WRAPPER&) = delete;
    RCF_DRL_RCF_WRAPPER& operator=(const RCF_DRL_RCF_WRAPPER&) = delete;

    // Reads and checks the file's text (flags 0); false with the error.
    bool read_file(const char* file_name, int flags, int options);
    // The same over a text in memory (`name` names it in errors).
    bool read_text(const char* name, const char* text, std::size_t size);
    // Builds the text read into an empty routing netlist over the atom
    // netlist, sets the atom terms' equivalents and fills the empty block
    // routing forest of the entry that holds the routing netlist; false with
    // the error "<file>:<line>: <cause>" and nothing built.
    bool build_netlist(CDB_ATOM_NETLIST* atom_netlist, CDB_RE_NETLIST* re_netlist, int flags);

    // What the writer writes: the entry's routing netlist over the atom netlist.
    void set_chip_db_entry(CDB_CHIP_DB_ENTRY* entry, int flags);
    void set_atom_netlist(CDB_ATOM_NETLIST* atom_netlist, int flags);
    // The text of the routing netlist; false (nothing written) when it cannot
    // be written so that it reads back the same. The file is replaced only
    // when it was written whole.
    bool format_text(std::string* text);
    bool write_file(const char* file_name, int mode, int flags, CDB_ATOM_NETLIST* atom_netlist, int options);

    const std::string& get_error() const { return m_error; }

private:
    std::unique_ptr<RCF_TEXT> m_text;
    CDB_CHIP_DB_ENTRY* m_entry = nullptr;
    CDB_ATOM_NETLIST* m_atom_netlist = nullptr;
    std::string m_error;
};

// A new wrapper (owned by the caller).
RCF_DRL_RCF_WRAPPER* rcf_drl_rcf_wrapper_factory();
