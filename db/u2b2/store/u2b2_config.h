// The configuration record of the mapping flow: one per block instance (or
// sub-block) and layer, naming its module and block type, holding its path,
// its atoms, a property table from creator to translator and named child
// records. Adding and removing atoms keeps the manager's atom-to-record map.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "heapsvc.h"
#include "symboltable.h"
#include "u2b2_netlist.h"
#include "vgl_types.h"
#include "vsym_property_table.h"
#include "vx_export.h"

class CDB_IBR_BLOCK;
namespace VGL {
template <class NODE_DATA, class EDGE_DATA>
class FOREST;
}

class VX_EXPORT U2B2_CONFIG {
public:
    using ATOM_SET = std::set<unsigned, std::less<unsigned>, MEM_STL_ALLOCATOR<unsigned>>;
    using CHILD_MAP = std::map<BCM_SYMBOL, U2B2_CONFIG*>;
    using RE_NETWORK = VGL::FOREST<VGL::UID32, VGL::UID32>;
    using const_iterator = ATOM_SET::const_iterator;

    U2B2_CONFIG(BCM_SYMBOL module, BCM_SYMBOL type);
    U2B2_CONFIG();
    virtual ~U2B2_CONFIG();
    U2B2_CONFIG(const U2B2_CONFIG&) = delete;
    U2B2_CONFIG& operator=(const U2B2_CONFIG&) = delete;

    BCM_SYMBOL get_module() const { return m_module; }
    void set_module(BCM_SYMBOL module) { m_module = module; }
    BCM_SYMBOL get_type() const { return m_type; }
    void set_type(BCM_SYMBOL type) { m_type = type; }
    const VSYM_HPATH* get_hpath() const { return m_hpath; }
    void set_hpath(const VSYM_HPATH* hpath) {
        m_hpath = hpath;
        m_chip_key = nullptr;
    }
    U2B2_CONFIG* get_parent() const { return m_parent; }
    void set_parent(U2B2_CONFIG* parent) { m_parent = parent; }
    VSYM_PROPERTY_TABLE& properties() { return *m_properties; }
    const VSYM_PROPERTY_TABLE& properties() const { return *m_properties; }
    CDB_IBR_BLOCK* get_ibr_block() const { return m_ibr_block; }
    void set_ibr_block(CDB_IBR_BLOCK* block) { m_ibr_block = block; }

    U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE* get_netlist_bridge() const { return m_bridge; }
    // Stores the bridge here and on every descendant.
    void set_netlist_bridge(U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE* bridge);
    U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION* get_netlist_abstraction() const { return m_abstraction; }
    // Stores the abstraction here and on every descendant.
    void set_netlist_abstraction(U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION* abstraction);
    const RE_NETWORK* get_blc_re_network() const { return m_blc_re_network; }
    void set_blc_re_network(const RE_NETWORK* network) { m_blc_re_network = network; }
    const RE_NETWORK* get_fcd_re_network() const { return m_fcd_re_network; }
    void set_fcd_re_network(const RE_NETWORK* network) { m_fcd_re_network = network; }

    void add_atom(unsigned id);
    void remove_atom(unsigned id);
    bool has_atom(unsigned id) const { return m_atoms.count(id) != 0; }
    // Whether the record holds no atom of its own.
    bool is_empty() const { return m_atoms.empty(); }
    const_iterator begin() const { return m_atoms.begin(); }
    const_iterator end() const { return m_atoms.end(); }

    void add_child(BCM_SYMBOL name, U2B2_CONFIG* child);
    U2B2_CONFIG* get_child(BCM_SYMBOL name) const;
    bool child_exists(BCM_SYMBOL name) const { return find_child_entry(name) != nullptr; }
    CHILD_MAP::const_iterator children_begin() const { return m_children.begin(); }
    CHILD_MAP::const_iterator children_end() const { return m_children.end(); }
    CHILD_MAP::iterator children_begin() { return m_children.begin(); }
    CHILD_MAP::iterator children_end() { return m_children.end(); }
    // The child map's entries in its order (by name), for walks that need no
    // map iterator.
    const std::vector<CHILD_MAP::value_type*>& child_entries() const { return m_child_order; }

    // Sets the path and makes one child record per child element of it,
    // recursively; the caller decides which records a database owns.
    void create_hier_config(const VSYM_HPATH* path);
    // The one atom whose basic type is `type`, or -1 when none is.
    int get_atom_of_type(BASIC_ATOM_TYPE_SYMBOL type) const;
    GEN_COORD get_location(unsigned id, bool top_level) const;

    // What a port map read about the record, kept for its later runs; each
    // answer holds only while what it came from is unchanged.
    //
    // The block type and path of a chip's instance at the record's path,
    // kept with the chip and its number of instances at the time (a changed
    // path, another chip or a chip that has made instances since answers
    // false, and the caller looks the instance up again).
    bool find_chip_block(const void* chip, std::size_t chip_instances, BCM_SYMBOL& type,
                         const VSYM_HPATH*& path) const {
        if (m_chip_key != chip || m_chip_instances != chip_instances || !chip) return false;
        type = m_chip_block_type;
        path = m_chip_block_path;
        return true;
    }
    void keep_chip_block(const void* chip, std::size_t chip_instances, BCM_SYMBOL type,
                         const VSYM_HPATH* path) const {
        m_chip_key = chip;
        m_chip_instances = chip_instances;
        m_chip_block_type = type;
        m_chip_block_path = path;
    }
    // Pad indices by atom id: a table by id from the lowest when the ids lie
    // close together (one read an answer), else a sorted list halved.
    class VX_EXPORT ATOM_PAD_INDICES {
    public:
        ATOM_PAD_INDICES() = default;
        // From (atom id, pad index) pairs in ascending atom order.
        ATOM_PAD_INDICES(std::initializer_list<std::pair<unsigned, int32_t>> pads)
            : ATOM_PAD_INDICES(std::vector<std::pair<unsigned, int32_t>>(pads)) {}
        explicit ATOM_PAD_INDICES(std::vector<std::pair<unsigned, int32_t>> pads);
        // False, with the output untouched, for an atom without an index.
        bool find(unsigned atom, int32_t& pad_idx) const {
            if (!m_by_id.empty()) {
                const std::size_t at = static_cast<std::size_t>(atom) - m_first;
                if (atom < m_first || at >= m_by_id.size() || m_by_id[at] == NONE) return false;
                pad_idx = static_cast<int32_t>(m_by_id[at]);
                return true;
            }
            return find_sorted(atom, pad_idx);
        }
        std::size_t size() const { return m_count; }

    private:
        static constexpr int64_t NONE = INT64_MIN;
        bool find_sorted(unsigned atom, int32_t& pad_idx) const;
        unsigned m_first = 0;
        std::size_t m_count = 0;
        std::vector<int64_t> m_by_id;  // NONE for an id without an index
        std::vector<std::pair<unsigned, int32_t>> m_sorted;
    };
    // The pad indices the record's property table holds for the record's
    // atoms, kept with the table's version: null once the table has been
    // written since.
    const ATOM_PAD_INDICES* find_pad_indices() const {
        return m_pad_indices_version == m_properties->version() ? &m_pad_indices : nullptr;
    }
    void keep_pad_indices(ATOM_PAD_INDICES indices) const {
        m_pad_indices = std::move(indices);
        m_pad_indices_version = m_properties->version();
    }

    // Up to three symbol values of the record's property table a caller
    // read, each with its name (a null name: none), kept in the record with
    // the table's version: null once the table has been written since (the
    // caller checks the names are the ones it reads).
    using KEPT_SYMBOLS = std::array<std::pair<VSYM, VSYM>, 3>;
    const KEPT_SYMBOLS* find_kept_symbols() const {
        return m_kept_symbols_version == m_properties->version() ? &m_kept_symbols : nullptr;
    }
    void keep_symbols(const KEPT_SYMBOLS& symbols) const {
        m_kept_symbols = symbols;
        m_kept_symbols_version = m_properties->version();
    }

private:
    // The child map's entry of `name`, found through the index by symbol id.
    CHILD_MAP::value_type* find_child_entry(BCM_SYMBOL name) const;

    CDB_IBR_BLOCK* m_ibr_block = nullptr;
    BCM_SYMBOL m_module;
    BCM_SYMBOL m_type;
    const VSYM_HPATH* m_hpath = nullptr;
    ATOM_SET m_atoms;
    // The kept chip block (see find_chip_block), in the cache line of the
    // atom count a walk reads first.
    mutable const void* m_chip_key = nullptr;
    mutable std::size_t m_chip_instances = 0;
    mutable const VSYM_HPATH* m_chip_block_path = nullptr;
    mutable BCM_SYMBOL m_chip_block_type;
    VSYM_PROPERTY_TABLE* m_properties;
    CHILD_MAP m_children;
    // The entries of m_children sorted by their name's symbol id: lookups
    // compare ids, while iteration keeps the map's order by name. Entries of
    // a std::map stay where they are, so the pointers hold for the record's
    // life (children are only ever added).
    std::vector<std::pair<unsigned, CHILD_MAP::value_type*>> m_child_index;
    // The same entries in the map's order.
    std::vector<CHILD_MAP::value_type*> m_child_order;
    // The child records create_hier_config made: the record deletes them with
    // itself (nothing else holds them). Children a caller adds stay the caller's.
    std::vector<U2B2_CONFIG*> m_made_children;
    U2B2_CONFIG* m_parent = nullptr;
    U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION* m_abstraction = nullptr;
    U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE* m_bridge = nullptr;
    const RE_NETWORK* m_blc_re_network = nullptr;
    const RE_NETWORK* m_fcd_re_network = nullptr;
    // The kept pad indices and symbols (see find_pad_indices and
    // find_kept_symbols); a table's versions are never 0.
    mutable uint64_t m_pad_indices_version = 0;
    mutable ATOM_PAD_INDICES m_pad_indices;
    mutable uint64_t m_kept_symbols_version = 0;
    mutable KEPT_SYMBOLS m_kept_symbols;
};
