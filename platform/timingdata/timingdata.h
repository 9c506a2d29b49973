// timingdata stand-in: DTM_TIMING_INFO, the timing limits of one device. A
// limit is an integer found by its limit id, an index (integer limits only)
// and a list of ten nodes; DTM_ILLEGAL_DELAY answers a limit the table does
// not hold.
//
// Text form, one limit a line (blank lines and lines starting with '#' are
// skipped):
//
//   <id> <TAB> <index or '-'> <TAB> <nodes> <TAB> <value>
//
// id and the nodes are numbers 0 or more, the nodes separated by ", " (1 to
// 10 of them; the rest are 0), index '-' for a micro node delay and a number
// for an integer node delay, value a 32-bit integer other than
// DTM_ILLEGAL_DELAY. A limit given twice is an error.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

constexpr int32_t DTM_ILLEGAL_DELAY = static_cast<int32_t>(0x80000001u);
constexpr int DTM_NODE_COUNT = 10;

enum DTM_ENUM : int32_t {};

class DTM_TIMING_INFO {
public:
    int32_t get_micro_node_delay(DTM_ENUM id, int32_t n0, int32_t n1, int32_t n2, int32_t n3, int32_t n4,
                                 int32_t n5, int32_t n6, int32_t n7, int32_t n8, int32_t n9) const;
    int32_t get_integer_node_delay(DTM_ENUM id, int32_t index, int32_t n0, int32_t n1, int32_t n2, int32_t n3,
                                   int32_t n4, int32_t n5, int32_t n6, int32_t n7, int32_t n8, int32_t n9) const;

    // For tests and the reader: set a limit (DTM_ILLEGAL_DELAY removes it).
    void set_micro_node_delay(DTM_ENUM id, const int32_t (&nodes)[DTM_NODE_COUNT], int32_t value);
    void set_integer_node_delay(DTM_ENUM id, int32_t index, const int32_t (&nodes)[DTM_NODE_COUNT], int32_t value);
    std::size_t size() const { return m_count; }

    // A stamp that no other table has had and that changes with every set:
    // a reader may keep what it read for as long as the table at the same
    // address answers the same stamp. A copy or a moved-to table takes a new
    // one, and so does a moved-from table.
    uint64_t get_change_stamp() const { return m_stamp; }

    DTM_TIMING_INFO() = default;
    DTM_TIMING_INFO(const DTM_TIMING_INFO& other);
    DTM_TIMING_INFO(DTM_TIMING_INFO&& other) noexcept;
    DTM_TIMING_INFO& operator=(const DTM_TIMING_INFO& other);
    DTM_TIMING_INFO& operator=(DTM_TIMING_INFO&& other) noexcept;

    // Reads a limit text; null with "<file>:<line>: <what>" in `error` when
    // it cannot be read or is malformed (nothing is kept then).
    static DTM_TIMING_INFO* read_file(const std::string& path, std::string* error);
    static DTM_TIMING_INFO* read_text(const std::string& text, const std::string& name, std::string* error);

private:
    struct KEY {
        int32_t id;
        int32_t index;  // INT32_MIN for a micro node delay
        int32_t nodes[DTM_NODE_COUNT];
        bool operator==(const KEY& o) const { return std::memcmp(this, &o, sizeof(KEY)) == 0; }
    };
    // Independent multiplies (no chain through the twelve words), then a fold.
    struct KEY_HASH {
        std::size_t operator()(const KEY& k) const {
            static constexpr uint64_t factors[DTM_NODE_COUNT] = {
                0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0xD6E8FEB86659FD93ull,
                0xFF51AFD7ED558CCDull, 0xC4CEB9FE1A85EC53ull, 0x94D049BB133111EBull, 0xBF58476D1CE4E5B9ull,
                0x2545F4914F6CDD1Dull, 0x9FB21C651E98DF25ull};
            uint64_t h = static_cast<uint32_t>(k.id) * 0xA24BAED4963EE407ull ^
                         static_cast<uint32_t>(k.index) * 0x9FB21C651E98DF25ull;
            for (int i = 0; i < DTM_NODE_COUNT; ++i) h += static_cast<uint32_t>(k.nodes[i]) * factors[i];
            return static_cast<std::size_t>(h ^ (h >> 31));
        }
    };
    // An open-addressed table (linear probing, a power of two of slots, at
    // most half full): a limit is read with one hash, a probe of a small tag
    // array (0 for an empty slot, else the hash's upper half with its low bit
    // set) and mostly one key comparison.
    struct SLOT {
        KEY key;
        int32_t value;
    };
    static uint32_t tag_of(std::size_t hash) { return static_cast<uint32_t>(static_cast<uint64_t>(hash) >> 32) | 1u; }
    int32_t find(const KEY& key) const;
    void set(const KEY& key, int32_t value);
    bool contains(const KEY& key) const { return find(key) != DTM_ILLEGAL_DELAY; }
    void grow();

    std::vector<uint32_t> m_tags;
    std::vector<SLOT> m_slots;
    std::size_t m_count = 0;
    uint64_t m_stamp = new_stamp();
    static uint64_t new_stamp();
};
