// The run-time tables of the node-level delay queries: the die's place,
// route and route-timing views, and the tables derived from them and from the
// model's delay elements. Never persisted; built by load_delay_query_data.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dygr_delay.h"
#include "dygr_gid_groups.h"
#include "routinggraph.h"

// Key (from gid, to gid) of a routing edge; hashes to to-gid * 37 + from-gid.
struct DYGR_EDGE_KEY_HASH {
    std::size_t operator()(const std::pair<unsigned, unsigned>& k) const {
        return static_cast<std::size_t>(k.second) * 37u + k.first;
    }
};

// A pair of two 32-bit (or narrower) values hashed as one 64-bit number.
struct DYGR_PAIR_KEY_HASH {
    template <class A, class B>
    std::size_t operator()(const std::pair<A, B>& k) const {
        return static_cast<std::size_t>(static_cast<uint64_t>(static_cast<uint32_t>(k.first)) << 32 |
                                        static_cast<uint32_t>(k.second));
    }
};

// A hash map with open addressing: linear probing over a power-of-two array
// of slots kept at most half full, so that a lookup reads one slot (rarely a
// few neighbours) where a node-based map follows a chain of pointers. HASH
// gives a key's hash; its bits are spread over the table by a multiplier.
template <class KEY, class VALUE, class HASH>
class DYGR_FLAT_MAP {
public:
    using value_type = std::pair<KEY, VALUE>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = DYGR_FLAT_MAP::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;
        const_iterator(const DYGR_FLAT_MAP* map, std::size_t i) : m_map(map), m_i(i) { skip(); }
        reference operator*() const { return m_map->m_slots[m_i].kv; }
        pointer operator->() const { return &m_map->m_slots[m_i].kv; }
        const_iterator& operator++() {
            ++m_i;
            skip();
            return *this;
        }
        bool operator==(const const_iterator& o) const { return m_i == o.m_i; }
        bool operator!=(const const_iterator& o) const { return m_i != o.m_i; }

    private:
        void skip() {
            while (m_i < m_map->m_slots.size() && !m_map->m_slots[m_i].used) ++m_i;
        }
        const DYGR_FLAT_MAP* m_map;
        std::size_t m_i;
    };

    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_slots.size()); }

    // The value of a key; null when the key is absent.
    const VALUE* find_value(const KEY& key) const {
        if (m_slots.empty()) return nullptr;
        for (std::size_t i = slot_of(key);; i = (i + 1) & m_mask) {
            const SLOT& s = m_slots[i];
            if (!s.used) return nullptr;
            if (s.kv.first == key) return &s.kv.second;
        }
    }
    // Starts loading the slot where the key's lookup begins.
    void prefetch(const KEY& key) const {
        if (!m_slots.empty()) __builtin_prefetch(&m_slots[slot_of(key)]);
    }
    std::size_t count(const KEY& key) const { return find_value(key) ? 1 : 0; }
    const VALUE& at(const KEY& key) const {
        const VALUE* v = find_value(key);
        if (!v) throw std::out_of_range("DYGR_FLAT_MAP::at");
        return *v;
    }
    // The value of a key, inserted value-initialised when absent.
    VALUE& operator[](const KEY& key) {
        if ((m_size + 1) * 2 > m_slots.size()) rehash(m_slots.empty() ? 16 : m_slots.size() * 2);
        std::size_t i = slot_of(key);
        for (; m_slots[i].used; i = (i + 1) & m_mask)
            if (m_slots[i].kv.first == key) return m_slots[i].kv.second;
        m_slots[i].used = true;
        m_slots[i].kv = value_type(key, VALUE());
        ++m_size;
        return m_slots[i].kv.second;
    }
    // Room for n keys without growing.
    void reserve(std::size_t n) {
        std::size_t slots = 16;
        while (slots < 2 * n) slots *= 2;
        if (slots > m_slots.size()) rehash(slots);
    }
    void clear() {
        std::vector<SLOT>().swap(m_slots);
        m_size = 0;
        m_mask = 0;
        m_shift = 64;
    }

private:
    struct SLOT {
        value_type kv{};
        bool used = false;
    };

    std::size_t slot_of(const KEY& key) const {
        return static_cast<std::size_t>((static_cast<uint64_t>(HASH()(key)) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    void rehash(std::size_t slots) {
        std::vector<SLOT> old;
        old.swap(m_slots);
        m_slots.assign(slots, SLOT());
        m_mask = slots - 1;
        m_shift = 64;
        for (std::size_t n = slots; n > 1; n /= 2) --m_shift;
        m_size = 0;
        for (SLOT& s : old)
            if (s.used) (*this)[s.kv.first] = s.kv.second;
    }

    std::vector<SLOT> m_slots;
    std::size_t m_size = 0;
    std::size_t m_mask = 0;
    unsigned m_shift = 64;
};

struct DYGR_DELAY_QUERY_DATA {
    using TYPE_BITS = std::bitset<DEV_ELEMENT_MAX>;
    using GID_PAIR = std::pair<unsigned, unsigned>;
    using EDGE_DRIVER_MAP = DYGR_FLAT_MAP<GID_PAIR, DEV_ROUTING_SWITCH_ENUM, DYGR_EDGE_KEY_HASH>;
    using IFACE_PORTS_MAP = std::unordered_map<const DYGR_ROUTE_BLOCK_INTERFACE*, std::vector<int32_t>>;

    // A hash map from 16-bit wire-class ids: direct addressing over all 65536 ids.
    class WIRE_CLASS_DELAY_MAP {
    public:
        bool empty() const { return m_size == 0; }
        std::size_t size() const { return m_size; }
        const DYGR_MULTI_DELAY* find(int16_t wcid) const {
            const std::size_t i = static_cast<uint16_t>(wcid);
            return m_present.empty() || !m_present[i] ? nullptr : &m_delays[i];
        }
        void set(int16_t wcid, const DYGR_MULTI_DELAY& delays);
        void clear();

    private:
        std::vector<DYGR_MULTI_DELAY> m_delays;
        std::vector<bool> m_present;
        std::size_t m_size = 0;
    };

    DYGR_PLACE_INFO* place_info = nullptr;
    DYGR_ROUTE_INFO* route_info = nullptr;
    DYGR_ROUTE_TIMING_INFO* route_timing_info = nullptr;
    const DYGR_ROUTE_ELEMENT_LIST* vec_of_route_elements_ptr = nullptr;
    const std::vector<DYGR_ROUTE_ELEMENT_LIST_INFO>* vec_of_route_element_list_info_ptr = nullptr;
    // [from type] bit to type: the element-pair switch has is_front_delay_lumped.
    std::vector<TYPE_BITS> front_delay_lumped_table;
    // [element type]: the RC element's per-node wire-class ids, or null.
    std::vector<const std::vector<int16_t>*> wire_class_id_vectors;
    EDGE_DRIVER_MAP rc_edge_driver_map;
    WIRE_CLASS_DELAY_MAP wire_class_delay_map;
    // [x][y]: the LAB interface at the grid position, or null.
    std::vector<std::vector<const DYGR_ROUTE_BLOCK_INTERFACE*>> rb_iface_grid;
    // Per interface, the input port of each LEIM index (DB_MAX_INPUT_PORT_TYPE where none).
    IFACE_PORTS_MAP rb_iface_to_vec_of_iport_map;

    // ---- flat indexes of the switch and wire queries ----
    // Built last, with the timing data, from the model as it is then; a query
    // that finds a table of the model grown (a switch table changed) since
    // answers from the model's own maps instead.

    static const DYGR_GID_TO_GROUP_MAP& no_groups() {
        static const DYGR_GID_TO_GROUP_MAP none;
        return none;
    }
    // What the switch query needs of one routing node (entry: gid with the mask bits cleared).
    struct NODE {
        uint16_t type_slot = 0;  // its type's slot (0 for a type the model says nothing of)
        int16_t wcid = -1;       // its wire class (RC types), -1 without one
    };
    // The answer of the wire query per setting. Bit s of by_maps sends
    // setting s to the checks below: an answer that the maps give as an
    // internal error (illegal here), entry 0 (a type that had no element),
    // and the average of an ID element, whose nodes may since have gained
    // groups: `groups` is then the element's gid groups (an empty map for
    // other answers) and num_groups their number when indexed.
    struct WIRE_DELAY {
        DYGR_MULTI_DELAY delays;
        const DYGR_GID_TO_GROUP_MAP* groups = &no_groups();
        uint32_t num_groups = 0;
        uint32_t by_maps = 0;
    };
    // What the switch query needs of one element pair: which setting
    // applies, the road by gids or wire classes (sampling GID or RC, else 0)
    // and per setting the answer that the element-pair switch gives, which
    // is also the answer of a road that finds no complete pair; (0, 0)
    // without sampling type, without a complete pair and when the LAB clock
    // lumps to the flip-flop.
    struct SWITCH_PAIR {
        bool front_delay_lumped = false;
        int road = 0;
        DYGR_MULTI_DELAY answers;
        CDB_PWR_TILE_SETTING_ENUM setting_of(CDB_PWR_TILE_SETTING_ENUM first, CDB_PWR_TILE_SETTING_ENUM second) const {
            return front_delay_lumped ? first : second;
        }
    };
    using GID_SWITCH_MAP = DYGR_FLAT_MAP<GID_PAIR, DYGR_MULTI_DELAY_ID_PAIR, DYGR_PAIR_KEY_HASH>;
    using RC_SWITCH_MAP = DYGR_FLAT_MAP<std::pair<int16_t, int16_t>, DYGR_MULTI_DELAY_ID_PAIR, DYGR_PAIR_KEY_HASH>;
    using REFINED_DEST_MAP = DYGR_FLAT_MAP<std::pair<int16_t, DEV_ROUTING_SWITCH_ENUM>, int16_t, DYGR_PAIR_KEY_HASH>;

    bool indexed = false;
    // The tag of the gids whose index bits the tables below are indexed by.
    unsigned gid_tag = 0;
    std::vector<NODE> nodes;
    // Per node, its entry in wire_delays; and their number, which the wire
    // query's inline road compares with (one load where the vector's size takes three).
    std::vector<uint32_t> wire_slots;
    std::size_t num_wire_slots = 0;
    // Element types of the graph that have a delay element or a switch, slot 0 for the others.
    std::size_t num_type_slots = 0;
    // [from slot * num_type_slots + to slot]: entry in switch_pairs (0: a pair without data).
    std::vector<uint32_t> pair_index;
    std::vector<SWITCH_PAIR> switch_pairs;
    GID_SWITCH_MAP gid_switches;
    RC_SWITCH_MAP rc_switches;
    REFINED_DEST_MAP refined_dest_wcids;
    // Entry 0 (0, 0) for types without element, then per element its
    // average delays, per RC class and per ID group its own delays or the
    // average. An illegal answer is one that the model's maps answer with an
    // internal error.
    std::vector<WIRE_DELAY> wire_delays;
    // The model's delay elements when indexed.
    std::size_t num_elements = 0;
    // Changes of the body's switch tables, counted by the body (kept across
    // clear()), and their count when indexed: the switch indexes answer
    // while the two are equal.
    uint64_t switch_table_changes = 0;
    uint64_t indexed_switch_table_changes = 0;

    // Forgets the five views and empties the tables.
    void clear();

    // ---- the queries' common cases, inline for the facade and the body ----

    // The wire query's answer for a node of the indexed graph in a setting,
    // when it needs no check against the model; null otherwise.
    const DYGR_DELAY* indexed_wire_delay(unsigned gid, CDB_PWR_TILE_SETTING_ENUM setting) const {
        const std::size_t index = gid - gid_tag;
        if (__builtin_expect(index < num_wire_slots && static_cast<unsigned>(setting) < CDB_PWR_TILE_SETTING_MAX, 1)) {
            const WIRE_DELAY& answer = wire_delays[wire_slots[index]];
            if (__builtin_expect(!(answer.by_maps >> setting & 1u), 1)) return &answer.delays[setting];
        }
        return nullptr;
    }
    // The element pair of two nodes of the indexed graph, with their node
    // records, while the switch tables are as indexed; null otherwise.
    const SWITCH_PAIR* indexed_switch_pair(unsigned from_gid, unsigned to_gid, const NODE*& from,
                                           const NODE*& to) const {
        // The gid-based switch's slot depends on the gids alone: its load
        // overlaps those of the nodes, for the pairs that take the gid road.
        gid_switches.prefetch(GID_PAIR(from_gid, to_gid));
        const std::size_t from_index = from_gid - gid_tag, to_index = to_gid - gid_tag;
        if (__builtin_expect(!indexed || from_index >= nodes.size() || to_index >= nodes.size() ||
                                 switch_table_changes != indexed_switch_table_changes,
                             0))
            return nullptr;
        from = &nodes[from_index];
        to = &nodes[to_index];
        return &switch_pairs[pair_index[from->type_slot * num_type_slots + to->type_slot]];
    }
    // The switch query's answer when it is the element pair's own (a pair
    // sampled by neither gids nor wire classes) in a setting in range; null otherwise.
    const DYGR_DELAY* indexed_pair_switch_delay(unsigned from_gid, unsigned to_gid, CDB_PWR_TILE_SETTING_ENUM first,
                                                CDB_PWR_TILE_SETTING_ENUM second) const {
        const NODE *from, *to;
        const SWITCH_PAIR* pair = indexed_switch_pair(from_gid, to_gid, from, to);
        if (!pair || pair->road != 0) return nullptr;
        const CDB_PWR_TILE_SETTING_ENUM setting = pair->setting_of(first, second);
        return static_cast<unsigned>(setting) < CDB_PWR_TILE_SETTING_MAX ? &pair->answers[setting] : nullptr;
    }
};
