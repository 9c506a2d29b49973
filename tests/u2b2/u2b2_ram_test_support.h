// A small in-memory netlist of memory atoms for the RAM query, repacking and
// binder tests: each atom is a table of cell parameters (integers by key and
// port, enumerations by key, a flag vector per port, the contents), a z
// location and its input and output terms. The views hand the atoms out
// through the mapping netlist's node interface, as the atom view does.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "blockgraphs.h"
#include "cellgenapi.h"
#include "dbcm_coordinate.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_netlist.h"
#include "vtl_bool_vector_sys.h"

namespace ramtest {

using namespace U2B2_NETLIST;

// Names a driving output by atom id, type name and index rather than by pointer, so it can refer
// to an id that was never added to the netlist; driver_node supplies a node for such an id.
struct DRIVER {
    unsigned atom_id = 0;
    std::string type;
    unsigned index = 0;
};

struct IN_TERM {
    IN_TERM(std::string term_type, unsigned term_index) : type(std::move(term_type)), index(term_index) {}
    std::string type;
    unsigned index = 0;
    bool connected = true;
    bool global = false;
    bool vcc = false;
    bool gnd = false;
    bool inverted = false;
    // Guards the driver field: while this is false, get_driver returns a null handle, so the
    // default atom_id of 0 is not taken for a real atom 0.
    bool has_driver = false;
    DRIVER driver;
    // The type as a symbol, made on first use.
    VSYM symbol() const {
        // The symbol is cached once made, so type has to hold its final value before the first
        // call; a later change to the string would not reach the symbol.
        if (m_symbol.is_null()) m_symbol = ITERM_SYMBOL(type);
        return m_symbol;
    }

private:
    // Mutable because the views hold the term as const and still have to fill the cache.
    mutable VSYM m_symbol;
};

struct OUT_TERM {
    OUT_TERM(std::string term_type, unsigned term_index, bool has_fanout = true)
        : type(std::move(term_type)), index(term_index), fanout(has_fanout) {}
    std::string type;
    unsigned index = 0;
    bool fanout = true;
    VSYM symbol() const {
        if (m_symbol.is_null()) m_symbol = OTERM_SYMBOL(type);
        return m_symbol;
    }

private:
    mutable VSYM m_symbol;
};

// One atom as plain tables that a test fills in. The setters return the atom itself, so calls can
// be chained after NETLIST_OF_ATOMS::add. How an absent entry reads depends on the table: ints,
// enums and the two queries fall back to 0 or false, while bools, alt_ints and alt_bits report an
// internal error.
struct ATOM {
    unsigned id = 0;
    std::string basic_type = "RAM";
    int z = 0;
    std::map<std::pair<int, int>, int> ints;  // (key, port) -> value
    std::map<int, int> enums;
    // Boolean cell parameters by key (an absent key is the parameter missing).
    std::map<int, bool> bools;
    // The physical implementation (empty: none, the null symbol).
    std::string phys_impl;
    // Indexed by port, so port must be 0 or 1 in flag(), which indexes the array directly;
    // get_cga_bits_at checks the same range when reading.
    VTL_BOOL_VECTOR flags[2] = {VTL_BOOL_VECTOR(87), VTL_BOOL_VECTOR(87)};
    VTL_BOOL_VECTOR content;
    // The memory-mode cell parameters: integers and bit vectors by key, the
    // two atom queries by port type, the place and the location element.
    std::map<int, int> alt_ints;
    std::map<int, VTL_BOOL_VECTOR> alt_bits;
    std::map<int, bool> query1, query2;
    int x = 1, y = 1;
    // Has to be set before get_element_type is asked for this atom, since an empty name ends in
    // not_implemented.
    std::string element;
    // Input views point into this vector, so append the terms before handing out iterators or
    // handles: growth can move the elements.
    std::vector<IN_TERM> inputs;
    std::vector<OUT_TERM> outputs;

    // Port-A/B parameter keys.
    ATOM& set_int(int key, int port, int value) {
        ints[{key, port}] = value;
        return *this;
    }
    ATOM& flag(int port, int n) {
        flags[port].set(static_cast<uint32_t>(n));
        return *this;
    }
    // Stores under keys 5 and 6 of the port: width(0, 8, 1) gives ints[{5, 0}] = 8 and ints[{6,
    // 0}] = 1, which get_cga_int_at(5, 0) and get_cga_int_at(6, 0) read back.
    ATOM& width(int port, int data_width, int mode) { return set_int(5, port, data_width).set_int(6, port, mode); }
    // Keys 7 and 8 hold the first and last address: addresses(1, 0, 511) gives ints[{7, 1}] = 0
    // and ints[{8, 1}] = 511.
    ATOM& addresses(int port, int first, int last) { return set_int(7, port, first).set_int(8, port, last); }
    // An atom without this call reads the same as one set to port 0, because get_cga_enum answers
    // 0 for an absent key; the same holds for view().
    ATOM& physical(int port) {
        enums[27] = port;
        return *this;
    }
    ATOM& view(int port) {
        enums[28] = port;
        return *this;
    }
    // Appends indices 0 to count - 1, so a count of 3 adds indices 0, 1 and 2. A second call with
    // the same type starts again at 0, and a lookup by type and index then finds the earlier term.
    ATOM& in(const std::string& type, unsigned count) {
        for (unsigned i = 0; i < count; ++i) inputs.push_back(IN_TERM{type, i});
        return *this;
    }
    ATOM& out(const std::string& type, unsigned count) {
        for (unsigned i = 0; i < count; ++i) outputs.push_back(OUT_TERM{type, i});
        return *this;
    }
};

// Being noreturn lets the value-returning overrides below end in this call without a return
// statement.
[[noreturn]] inline void missing() {
    MSG_INTERNAL_ERROR::report("Could not retrieve CGA parameter", "TEST", "u2b2_ram_test_support", __LINE__);
}

class NETLIST_OF_ATOMS;

// Keeps its own copy of the term, because a driver's output is made up on the spot by
// T_ITERM::get_driver and need not be stored in an atom. The netlist is still held by pointer and
// must outlive the handle.
class T_OTERM : public OTERM {
public:
    T_OTERM(const NETLIST_OF_ATOMS* netlist, unsigned atom, OUT_TERM term)
        : m_netlist(netlist), m_atom(atom), m_term(std::move(term)) {}
    std::string get_name() const override { return m_term.type; }
    VSYM get_type() const override { return m_term.symbol(); }
    unsigned short get_index() const override { return static_cast<unsigned short>(m_term.index); }
    // Defined after NETLIST_OF_ATOMS, whose driver_node it calls and which is still incomplete
    // here.
    NODE_PTR get_node() const override;
    bool has_fanout() const override { return m_term.fanout; }
    ITERM_ITERATOR_PTR fanout_begin() const override { not_implemented(__LINE__); }
    ITERM_ITERATOR_PTR fanout_end() const override { not_implemented(__LINE__); }

private:
    const NETLIST_OF_ATOMS* m_netlist;
    unsigned m_atom;
    OUT_TERM m_term;
};

// Points at the term inside its atom, so flags a test changes later show through handles it
// already has. The pointer is good as long as the atom's inputs vector is not reallocated.
class T_ITERM : public ITERM {
public:
    T_ITERM(const NETLIST_OF_ATOMS* netlist, const IN_TERM* term) : m_netlist(netlist), m_term(term) {}
    std::string get_name() const override { return m_term->type; }
    VSYM get_type() const override { return m_term->symbol(); }
    unsigned short get_index() const override { return static_cast<unsigned short>(m_term->index); }
    bool is_vcc() const override { return m_term->vcc; }
    bool is_gnd() const override { return m_term->gnd; }
    bool is_vcc_or_gnd() const override { return m_term->vcc || m_term->gnd; }
    bool is_global() const override { return m_term->global; }
    bool is_inverted() const override { return m_term->inverted; }
    bool is_connected() const override { return m_term->connected; }
    OTERM_PTR get_driver() const override {
        if (!m_term->has_driver) return OTERM_PTR();
        // Built from the driver record alone, with fanout set to true; the driving atom's outputs
        // are not searched, so the output need not be declared there.
        return OTERM_PTR(new T_OTERM(m_netlist, m_term->driver.atom_id,
                                     OUT_TERM{m_term->driver.type, m_term->driver.index, true}));
    }

private:
    const NETLIST_OF_ATOMS* m_netlist;
    const IN_TERM* m_term;
};

// Walks positions and lets MAKE build a fresh handle on each get(). The end iterator stands at the
// vector's size, so get() must not be called on it.
template <class HANDLE, class MAKE>
class T_ITERATOR : public ITERATOR<HANDLE> {
public:
    T_ITERATOR(std::size_t at, MAKE make) : m_at(at), m_make(make) {}
    HANDLE get() override { return m_make(m_at); }
    ITERATOR<HANDLE>& next() override {
        ++m_at;
        return *this;
    }
    bool not_equal(const ITERATOR<HANDLE>& other) const override {
        // The cast relies on both iterators having the same MAKE type, which holds for a begin and
        // end pair of one node. The positions alone are compared, not the atoms.
        return m_at != static_cast<const T_ITERATOR&>(other).m_at;
    }

private:
    std::size_t m_at;
    MAKE m_make;
};

// A thin view of one ATOM, created anew for each lookup; two handles to the same atom are
// different objects that share its id. Parameters are read at the time of the call, so later
// changes to the atom are seen.
class T_NODE : public NODE {
public:
    T_NODE(const NETLIST_OF_ATOMS* netlist, const ATOM* atom) : m_netlist(netlist), m_atom(atom) {}
    unsigned get_id() const override { return m_atom->id; }
    bool atom_query_1(DB_INPUT_PORT_TYPE t) const override { return query(m_atom->query1, t); }
    bool atom_query_2(DB_INPUT_PORT_TYPE t) const override { return query(m_atom->query2, t); }
    ITERM_ITERATOR_PTR iterm_begin() const override { return iterms(0); }
    ITERM_ITERATOR_PTR iterm_end() const override { return iterms(m_atom->inputs.size()); }
    OTERM_ITERATOR_PTR oterm_begin() const override { return oterms(0); }
    OTERM_ITERATOR_PTR oterm_end() const override { return oterms(m_atom->outputs.size()); }
    ITERM_PTR get_iterm_by_type(VSYM type, unsigned short index) const override {
        // Returns the first match in insertion order, or a null handle when there is none. The
        // index is tested first, so symbols are made just for terms at the wanted index.
        for (const IN_TERM& t : m_atom->inputs)
            if (t.index == index && t.symbol() == type) return ITERM_PTR(new T_ITERM(m_netlist, &t));
        return ITERM_PTR();
    }
    OTERM_PTR get_oterm_by_type(VSYM type, unsigned short index) const override {
        for (const OUT_TERM& t : m_atom->outputs)
            if (t.index == index && t.symbol() == type)
                return OTERM_PTR(new T_OTERM(m_netlist, m_atom->id, t));
        return OTERM_PTR();
    }
    std::string get_name() const override { return "ram" + std::to_string(m_atom->id); }
    bool get_cga_bool(CGA_BOOL_DATA_ENUM key) const override {
        const auto found = m_atom->bools.find(static_cast<int>(key));
        if (found == m_atom->bools.end()) missing();
        return found->second;
    }
    VTL_BOOL_VECTOR get_cga_bits(int key) const override {
        if (key != 0) missing();
        return m_atom->content;
    }
    VTL_BOOL_VECTOR get_cga_bits_at(int key, int index) const override {
        if (key != 0 || index < 0 || index > 1) missing();
        return m_atom->flags[index];
    }
    int get_cga_int(CGA_INT_DATA_ENUM) const override { missing(); }
    int get_cga_int_alt(int key) const override {
        const auto found = m_atom->alt_ints.find(key);
        if (found == m_atom->alt_ints.end()) missing();
        return found->second;
    }
    int get_cga_int_at(int key, int index) const override {
        const auto found = m_atom->ints.find({key, index});
        // An absent (key, port) pair reads as 0 instead of being reported, so a test need not fill
        // in values that may stay zero.
        if (found == m_atom->ints.end()) return 0;
        return found->second;
    }
    VTL_BOOL_VECTOR get_cga_bits_alt(int key) const override {
        const auto found = m_atom->alt_bits.find(key);
        if (found == m_atom->alt_bits.end()) missing();
        return found->second;
    }
    VTL_ENUM_BASE get_cga_enum(CGA_ENUM_DATA_ENUM key) const override {
        const auto found = m_atom->enums.find(static_cast<int>(key));
        return VTL_ENUM_BASE(found == m_atom->enums.end() ? 0 : found->second);
    }
    BIG_TIME get_cga_time(CGA_TIME_DATA_ENUM) const override { missing(); }
    int get_cga_int_at_alt(int, int) const override { missing(); }
    int get_cga_int_at2(int, int, int) const override { missing(); }
    uint64_t get_lutmask() const override { return 0; }
    uint64_t get_adder_lutmask() const override { return 0; }
    // The type is derived from the basic type: an atom left at "RAM" has type "TEST_RAM" and basic
    // type "RAM".
    VSYM get_type() const override { return ATOM_TYPE_SYMBOL("TEST_" + m_atom->basic_type); }
    VSYM get_basic_type() const override { return BASIC_ATOM_TYPE_SYMBOL(m_atom->basic_type); }
    std::string get_location_name() const override { return "X1_Y1_N" + std::to_string(m_atom->z); }

private:
    static bool query(const std::map<int, bool>& answers, DB_INPUT_PORT_TYPE t) {
        const auto found = answers.find(static_cast<int>(t));
        return found != answers.end() && found->second;
    }
    ITERM_ITERATOR_PTR iterms(std::size_t at) const {
        const NETLIST_OF_ATOMS* netlist = m_netlist;
        const ATOM* atom = m_atom;
        // Captures the two pointers by value rather than this, so an iterator stays usable after
        // the T_NODE that made it is gone.
        auto make = [netlist, atom](std::size_t i) { return ITERM_PTR(new T_ITERM(netlist, &atom->inputs[i])); };
        return ITERM_ITERATOR_PTR(new T_ITERATOR<ITERM_PTR, decltype(make)>(at, make));
    }
    OTERM_ITERATOR_PTR oterms(std::size_t at) const {
        const NETLIST_OF_ATOMS* netlist = m_netlist;
        const ATOM* atom = m_atom;
        auto make = [netlist, atom](std::size_t i) {
            return OTERM_PTR(new T_OTERM(netlist, atom->id, atom->outputs[i]));
        };
        return OTERM_ITERATOR_PTR(new T_ITERATOR<OTERM_PTR, decltype(make)>(at, make));
    }
    const NETLIST_OF_ATOMS* m_netlist;
    const ATOM* m_atom;
};

class NETLIST_OF_ATOMS : public NETLIST {
public:
    // Adding an id again returns the existing atom with its z replaced and its other contents
    // kept. The reference stays valid as more atoms are added, since std::map does not move its
    // elements; the node views depend on this too.
    ATOM& add(unsigned id, int z) {
        ATOM& atom = m_atoms[id];
        atom.id = id;
        atom.z = z;
        return atom;
    }
    ATOM& atom(unsigned id) { return m_atoms.at(id); }
    NODE_PTR node(unsigned id) const { return get_node(id); }

    NODE_ITERATOR_PTR node_begin() const override { not_implemented(__LINE__); }
    NODE_ITERATOR_PTR node_end() const override { not_implemented(__LINE__); }
    NODE_PTR get_node(unsigned id) const override {
        const auto found = m_atoms.find(id);
        if (found == m_atoms.end()) return NODE_PTR();
        return NODE_PTR(new T_NODE(this, &found->second));
    }
    bool has_location(unsigned id) const override { return m_atoms.count(id) != 0; }
    // The flag is ignored. An unknown id throws std::out_of_range from at(), so ask has_location
    // first when the id may be absent.
    DBCM_COORDINATE get_location(unsigned id, bool) const override {
        const ATOM& atom = m_atoms.at(id);
        return DBCM_COORDINATE(atom.x, atom.y, atom.z, 0);
    }
    VSYM get_element_type(unsigned id, bool) const override {
        const ATOM& atom = m_atoms.at(id);
        if (atom.element.empty()) not_implemented(__LINE__);
        return LOCATION_ELEMENT_SYMBOL(atom.element);
    }
    VSYM get_phys_impl(unsigned id) const override {
        const ATOM& atom = m_atoms.at(id);
        return atom.phys_impl.empty() ? VSYM() : VSYM(PHYS_IMPL_SYMBOL(atom.phys_impl));
    }
    uint64_t get_lutmask(unsigned) const override { return 0; }
    uint64_t get_adder_lutmask(unsigned) const override { return 0; }

    // The node of a driving term: an atom of the netlist, or a bare driver
    // outside the memory atoms.
    NODE_PTR driver_node(unsigned id) const {
        // Memory atoms take precedence. Another id, say 900, gets an LCELL_COMB atom kept in
        // m_drivers, so the node's pointer stays valid and repeated calls reach the same atom. It
        // stays apart from m_atoms: get_node(900) is still null and has_location(900) false.
        if (m_atoms.count(id)) return get_node(id);
        ATOM& driver = m_drivers[id];
        driver.id = id;
        driver.basic_type = "LCELL_COMB";
        return NODE_PTR(new T_NODE(this, &driver));
    }

private:
    std::map<unsigned, ATOM> m_atoms;
    mutable std::map<unsigned, ATOM> m_drivers;
};

inline NODE_PTR T_OTERM::get_node() const { return m_netlist->driver_node(m_atom); }

// The bridge of a record: only its atom netlist is read.
class BRIDGE : public ATOM_ROUTE_NETLIST_BRIDGE_IMPL {
public:
    explicit BRIDGE(NETLIST* atoms) : ATOM_ROUTE_NETLIST_BRIDGE_IMPL(atoms, nullptr) {}
    NODE_PTR get_equivalent_re_node(const OTERM_PTR&) const override { not_implemented(__LINE__); }
    NODE_PTR get_equivalent_re_node(const ITERM_PTR&) const override { not_implemented(__LINE__); }
};

// A configuration record over the netlist's atoms, with its bridge, its
// routing block of the type and the atoms' locations in the store.
class RECORD {
public:
    // The ids must already be in the netlist, because get_location throws for others, and the
    // netlist must outlive the record, as the bridge is given its address.
    RECORD(NETLIST_OF_ATOMS& netlist, const char* block_type, const std::vector<unsigned>& atoms)
        : m_bridge(&netlist),
          m_block(CDB_IBR_SYMBOL(block_type), GEN_COORD(1, 1, 0, 0), CDB_IBR_GRAPH::find(CDB_IBR_SYMBOL(block_type))),
          m_config(BCM_SYMBOL("test"), BCM_SYMBOL(block_type)) {
        for (unsigned id : atoms) {
            m_config.add_atom(id);
            const DBCM_COORDINATE at = netlist.get_location(id, false);
            // The store is a shared instance keyed by atom id, so records that use the same ids
            // write to the same entries.
            U2B2_CFG_DB_MANAGER::get_or_create_instance()->set_location(
                id, GEN_COORD(at.get_x(), at.get_y(), at.get_z(), 0));
        }
        m_config.set_netlist_bridge(&m_bridge);
        m_config.set_ibr_block(&m_block);
    }
    ~RECORD() {
        // Copies the ids first, because remove_atom changes the collection that begin() and end()
        // walk.
        std::vector<unsigned> ids(m_config.begin(), m_config.end());
        for (unsigned id : ids) m_config.remove_atom(id);
    }
    U2B2_CONFIG& config() { return m_config; }
    CDB_IBR_BLOCK& block() { return m_block; }

private:
    // The bridge and block are declared before the configuration, which is given their addresses,
    // so they are destroyed after it.
    BRIDGE m_bridge;
    CDB_IBR_BLOCK m_block;
    U2B2_CONFIG m_config;
};

// "graph port <- type index" for every logical port of the atoms (their
// terms and the control names), in atom and term order.
inline std::string bindings_of(const CDB_IBR_BLOCK& block, const NETLIST& netlist,
                               const std::vector<unsigned>& atoms, const std::vector<std::string>& control) {
    std::string out;
    // Writes one line per graph port bound to the logical port, such as "5 TYPE 2 -> PORT" for
    // atom 5; a logical port with no binding adds nothing.
    auto list = [&](unsigned id, VSYM type, unsigned index) {
        const std::vector<unsigned>& ports = block.get_graph_ports_from_logical_port(CDB_IBR_LOGICAL_PORT{id, type, index});
        for (unsigned p : ports)
            out += std::to_string(id) + " " + type.cname() + " " + std::to_string(index) + " -> " +
                   block.get_port_name(p).cname() + "\n";
    };
    for (unsigned id : atoms) {
        NODE_PTR node = netlist.get_node(id);
        for (ITERM_ITERATOR_PTR it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next()) {
            ITERM_PTR t = it->get();
            list(id, t->get_type(), t->get_index());
        }
        for (OTERM_ITERATOR_PTR it = node->oterm_begin(), end = node->oterm_end(); it->not_equal(*end); it->next()) {
            OTERM_PTR t = it->get();
            list(id, t->get_type(), t->get_index());
        }
        // A control name is looked up here just when the atom has no input of that type at index
        // 0; otherwise the input loop has already listed it and the line would appear twice.
        for (const std::string& name : control)
            if (!node->get_iterm_by_type(ITERM_SYMBOL(name), 0).get()) list(id, ITERM_SYMBOL(name), 0);
    }
    return out;
}

}  // namespace ramtest
