// The netlist interface over the compiler's atom netlist: ATOM_NETLIST with
// its node-by-id table, and the wrappers ATOM_NODE, ATOM_ITERM and
// ATOM_OTERM, each one pointer to the compiler object. Locations, element
// types and physical implementations come from the configuration-store
// manager and the current device, or from local data when a view has it.
#pragma once

#include <cstddef>
#include <string>

#include "cellgenapi.h"
#include "cellnetlist.h"
#include "dbcm_coordinate.h"
#include "u2b2_cdb_memory.h"
#include "u2b2_netlist.h"
#include "vx_export.h"

class ATOM_NETLIST_LOCAL_DATA;

// The dotted lower-case location name of a place-block global id: the
// top-level block's intent-instance name, then the sub-block names down to
// the block of the id.
VX_EXPORT std::string u2b2_get_location_name(unsigned global_id);

namespace U2B2_NETLIST {

// The atom view's node-by-id table: open addressing, linear probing over a
// power-of-two array of (id, node) slots kept at most half full, a null node
// marking a free slot. A lookup reads one slot (rarely a neighbour or two)
// and then the node, where a chained table reads its bucket array, then an
// entry, then the node: get_node is called per atom in a scattered id order,
// so each of those reads is a cache miss. Filled once, never shrunk.
class VX_EXPORT ATOM_NODE_BY_ID {
public:
    ATOM_NODE_BY_ID() = default;
    ATOM_NODE_BY_ID(const ATOM_NODE_BY_ID&) = delete;
    ATOM_NODE_BY_ID& operator=(const ATOM_NODE_BY_ID&) = delete;
    ~ATOM_NODE_BY_ID() { delete[] m_slots; }

    // Room for `n` entries without growing.
    void reserve(std::size_t n);
    // Enters (id, node) unless the id is present (the first node stays);
    // a null node is not entered.
    void insert(unsigned id, CDB_ATOM_NODE* node);
    // The node of an id, or null.
    CDB_ATOM_NODE* find(unsigned id) const {
        if (!m_slots) return nullptr;
        for (std::size_t i = slot_of(id);; i = (i + 1) & m_mask) {
            const SLOT& s = m_slots[i];
            if (!s.node) return nullptr;
            if (s.id == id) return s.node;
        }
    }
    std::size_t size() const { return m_size; }

private:
    struct SLOT {
        unsigned id;
        CDB_ATOM_NODE* node;
    };
    // Fibonacci hashing: the top bits of the id times 2^64 / phi.
    std::size_t slot_of(unsigned id) const {
        return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    void rehash(std::size_t slots);

    SLOT* m_slots = nullptr;
    std::size_t m_mask = 0;
    unsigned m_shift = 64;
    std::size_t m_size = 0;
};

class VX_EXPORT ATOM_NETLIST : public NETLIST {
public:
    using NODE_BY_ID = ATOM_NODE_BY_ID;

    // The table holds the first node of each id in list order.
    ATOM_NETLIST(CDB_ATOM_NETLIST* atom_netlist, ATOM_NETLIST_LOCAL_DATA* local_data);
    ~ATOM_NETLIST() override;

    NODE_ITERATOR_PTR node_begin() const override;
    NODE_ITERATOR_PTR node_end() const override;
    NODE_PTR get_node(unsigned id) const override;
    bool has_location(unsigned id) const override;
    DBCM_COORDINATE get_location(unsigned id, bool top_level) const override;
    VSYM get_element_type(unsigned id, bool top_level) const override;
    VSYM get_phys_impl(unsigned id) const override;
    uint64_t get_lutmask(unsigned id) const override;
    uint64_t get_adder_lutmask(unsigned id) const override;

    CDB_ATOM_NETLIST* get_cdb_netlist() const { return m_atom_netlist; }
    // The table's node of an id, or null.
    CDB_ATOM_NODE* find_cdb_node(unsigned id) const;

protected:
    // The table's node of an id; an id without node is an internal error.
    CDB_ATOM_NODE* existing_node(unsigned id) const;

    CDB_ATOM_NETLIST* m_atom_netlist;
    bool m_has_local_data;
    ATOM_NETLIST_LOCAL_DATA* m_local_data;
    NODE_BY_ID m_node_by_id;
};

class VX_EXPORT ATOM_NODE : public NODE {
public:
    U2B2_CDB_ALLOCATED_OBJECT
    explicit ATOM_NODE(CDB_ATOM_NODE* node) : m_node(node) {}
    unsigned get_id() const override;
    bool atom_query_1(DB_INPUT_PORT_TYPE type) const override;
    bool atom_query_2(DB_INPUT_PORT_TYPE type) const override;
    ITERM_ITERATOR_PTR iterm_begin() const override;
    ITERM_ITERATOR_PTR iterm_end() const override;
    OTERM_ITERATOR_PTR oterm_begin() const override;
    OTERM_ITERATOR_PTR oterm_end() const override;
    ITERM_PTR get_iterm_by_type(VSYM type, unsigned short index) const override;
    OTERM_PTR get_oterm_by_type(VSYM type, unsigned short index) const override;
    std::string get_name() const override;
    bool get_cga_bool(CGA_BOOL_DATA_ENUM key) const override;
    VTL_BOOL_VECTOR get_cga_bits(int key) const override;
    VTL_BOOL_VECTOR get_cga_bits_at(int key, int index) const override;
    int get_cga_int(CGA_INT_DATA_ENUM key) const override;
    int get_cga_int_alt(int key) const override;
    int get_cga_int_at(int key, int index) const override;
    VTL_BOOL_VECTOR get_cga_bits_alt(int key) const override;
    VTL_ENUM_BASE get_cga_enum(CGA_ENUM_DATA_ENUM key) const override;
    BIG_TIME get_cga_time(CGA_TIME_DATA_ENUM key) const override;
    int get_cga_int_at_alt(int key, int index) const override;
    int get_cga_int_at2(int key, int index1, int index2) const override;
    uint64_t get_lutmask() const override;
    uint64_t get_adder_lutmask() const override;
    VSYM get_type() const override;
    VSYM get_basic_type() const override;
    std::string get_location_name() const override;

    CDB_ATOM_NODE* get_cdb_node() const { return m_node; }

private:
    CDB_ATOM_NODE* m_node;
};

class VX_EXPORT ATOM_ITERM : public ITERM {
public:
    U2B2_CDB_ALLOCATED_OBJECT
    explicit ATOM_ITERM(CDB_ATOM_ITERM* term) : m_term(term) {}
    std::string get_name() const override;
    VSYM get_type() const override;
    unsigned short get_index() const override;
    unsigned get_re_gid() const override;
    NODE_PTR get_node() const override;
    bool is_vcc() const override;
    bool is_gnd() const override;
    bool is_vcc_or_gnd() const override;
    bool is_global() const override;
    bool is_inverted() const override;
    bool is_connected() const override;
    OTERM_PTR get_driver() const override;

    CDB_ATOM_ITERM* get_cdb_term() const { return m_term; }

private:
    CDB_ATOM_ITERM* m_term;
};

class VX_EXPORT ATOM_OTERM : public OTERM {
public:
    U2B2_CDB_ALLOCATED_OBJECT
    explicit ATOM_OTERM(CDB_ATOM_OTERM* term) : m_term(term) {}
    std::string get_name() const override;
    VSYM get_type() const override;
    unsigned short get_index() const override;
    NODE_PTR get_node() const override;
    bool has_fanout() const override;
    ITERM_ITERATOR_PTR fanout_begin() const override;
    ITERM_ITERATOR_PTR fanout_end() const override;
    unsigned get_re_gid() const override;

    CDB_ATOM_OTERM* get_cdb_term() const { return m_term; }

private:
    CDB_ATOM_OTERM* m_term;
};

}  // namespace U2B2_NETLIST
