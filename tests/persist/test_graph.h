// The test class graph of the persistence tests: one class of every member
// kind, a facade with its body, a polymorphic family, and classes that mirror
// the member lists of classes whose layout hashes are known numbers.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "dev_enum_flag.h"
#include "pdb_gen_string_hash_sys.h"
#include "pdb_stl_sys.h"
#include "pdb_vtl_sys.h"

// Live-object counters, so that tests see leaks without the sanitizer too.
struct TP_COUNTS {
    static int leaves, nodes, bodies, facades, values, tags;
    static int total() { return leaves + nodes + bodies + facades + values + tags; }
};

enum TP_COLOUR { TP_RED, TP_GREEN, TP_BLUE };
template <>
struct PDB_ENUM_RANGE<TP_COLOUR> {
    static constexpr long long first = TP_RED, last = TP_BLUE;
};
enum TH_FAMILY_TRAIT { TH_FAMILY_TRAIT_END = 198 };
enum TH_DEVICE_TRAIT { TH_DEVICE_TRAIT_END = 19 };
enum TH_PART_TRAIT { TH_PART_TRAIT_END = 32 };

struct TP_POINT : PDB_OBJECT<TP_POINT> {
    PDB_PERSISTENT_CLASS(TP_POINT, PDB_ANY_SEG_BASE)
    short m_x = 0;
    short m_y = 0;
};

struct TP_TAG : PDB_OBJECT<TP_TAG> {
    PDB_PERSISTENT_CLASS(TP_TAG, PDB_DDB_SEG_BASE)
    TP_TAG() { ++TP_COUNTS::tags; }
    TP_TAG(const TP_TAG& o) : PDB_OBJECT<TP_TAG>(o), m_code(o.m_code) { ++TP_COUNTS::tags; }
    TP_TAG& operator=(const TP_TAG&) = default;
    ~TP_TAG() { --TP_COUNTS::tags; }
    int m_code = 0;
};

class TP_NODE;

struct TP_LEAF : PDB_OBJECT<TP_LEAF> {
    PDB_PERSISTENT_CLASS(TP_LEAF, PDB_DDB_SEG_BASE)
    TP_LEAF() { ++TP_COUNTS::leaves; }
    ~TP_LEAF() { --TP_COUNTS::leaves; }
    TP_LEAF(const TP_LEAF&) = delete;
    TP_LEAF& operator=(const TP_LEAF&) = delete;
    int m_id = 0;
    std::string m_name;
    TP_NODE* m_owner = nullptr;
};

// The typed-value family (members as the hard-cell field values).
class TH_SMART_VALUE : public PDB_VIRTUAL_OBJECT<TH_SMART_VALUE> {
    PDB_VIRTUAL_CLASS(TH_SMART_VALUE, PDB_DDB_SEG_BASE)
public:
    TH_SMART_VALUE() { ++TP_COUNTS::values; }
    ~TH_SMART_VALUE() override { --TP_COUNTS::values; }
    virtual int kind() const = 0;
};
class TH_STRING_VALUE : public TH_SMART_VALUE {
    PDB_VIRTUAL_CLASS(TH_STRING_VALUE, PDB_DDB_SEG_BASE)
    int kind() const override { return 1; }
    std::string m_value;
};
class TH_INT_VALUE : public TH_SMART_VALUE {
    PDB_VIRTUAL_CLASS(TH_INT_VALUE, PDB_DDB_SEG_BASE)
    int kind() const override { return 2; }
    int m_value = 0;
};
class TH_QWORD_VALUE : public TH_SMART_VALUE {
    PDB_VIRTUAL_CLASS(TH_QWORD_VALUE, PDB_DDB_SEG_BASE)
    int kind() const override { return 3; }
    std::uint64_t m_value = 0;
};
class TH_BOOL_VALUE : public TH_SMART_VALUE {
    PDB_VIRTUAL_CLASS(TH_BOOL_VALUE, PDB_DDB_SEG_BASE)
    int kind() const override { return 4; }
    bool m_value = false;
};
// A polymorphic base outside the scheme comes first.
struct TP_LEADING_BASE {
    virtual ~TP_LEADING_BASE() {}
    long m_lead = 0;
};
class TH_OFFSET_VALUE : public TP_LEADING_BASE, public TH_SMART_VALUE {
    PDB_VIRTUAL_CLASS(TH_OFFSET_VALUE, PDB_DDB_SEG_BASE)
    int kind() const override { return 5; }
    int m_value = 0;
};

struct TP_BODY : PDB_OBJECT<TP_BODY> {
    PDB_PERSISTENT_CLASS(TP_BODY, PDB_DDB_SEG_BASE)
    TP_BODY() { ++TP_COUNTS::bodies; }
    ~TP_BODY() { --TP_COUNTS::bodies; }
    TP_BODY(const TP_BODY&) = delete;
    TP_BODY& operator=(const TP_BODY&) = delete;
    unsigned m_id = 0;
    TP_BODY* m_default_body = nullptr;
    std::vector<int> m_data;
};

// A facade owns its body; destroying one without a body is an internal error
// (raised from the destructor, so it ends the process).
struct TP_FACADE : PDB_OBJECT<TP_FACADE> {
    PDB_PERSISTENT_CLASS(TP_FACADE, PDB_DDB_SEG_BASE)
    TP_FACADE() { ++TP_COUNTS::facades; }
    ~TP_FACADE();
    TP_FACADE(const TP_FACADE&) = delete;
    TP_FACADE& operator=(const TP_FACADE&) = delete;
    TP_BODY* m_body = nullptr;
};

// An outside class with a transfer of its own; it can be told to fail.
struct TP_TRIGGER {
    typedef PDB_DDB_SEG_BASE pdb_seg_base;
    static bool s_fail;
    int m_value = 0;
    void operator<<(PDB_SEGMENT_TEMPLATE<PDB_DDB_SEG_BASE>& segment);
    static unsigned pdb_min_bytes() { return 4; }
};

class TP_NODE : public PDB_OBJECT<TP_NODE> {
    PDB_PERSISTENT_CLASS(TP_NODE, PDB_DDB_SEG_BASE)
public:
    TP_NODE();
    ~TP_NODE();
    TP_NODE(const TP_NODE&) = delete;
    TP_NODE& operator=(const TP_NODE&) = delete;

    bool m_flag = false;
    bool m_flag_by_address = false;
    unsigned char m_byte = 0;
    short m_short = 0;
    unsigned short m_ushort = 0;
    int m_int = 0;
    unsigned m_uint = 0;
    std::uint64_t m_u64 = 0;
    float m_float = 0;
    double m_double = 0;
    TP_COLOUR m_colour = TP_RED;
    std::string m_name;
    std::string m_labels[3];
    TP_POINT m_origin;
    std::vector<TP_POINT> m_points;
    DEV_ENUM_FLAG<TH_FAMILY_TRAIT, 198> m_traits;
    TP_TRIGGER m_trigger;
    TP_NODE* m_peer = nullptr;
    TP_NODE* m_self = nullptr;
    std::vector<TP_NODE*> m_children;
    std::vector<TP_LEAF*> m_leaves;
    TP_LEAF* m_leaf_by_slot[4] = {};
    std::map<std::string, TP_LEAF*> m_leaf_by_name;
    std::unordered_map<unsigned, int> m_ids;
    std::vector<std::vector<int>> m_grid[2];
    std::list<unsigned> m_order;
    std::map<std::string, std::pair<int, std::string>> m_pairs;
    std::vector<TH_SMART_VALUE*> m_values;
    TH_SMART_VALUE* m_favourite = nullptr;
    std::vector<std::string>* m_names = nullptr;
    std::list<TP_LEAF*>* m_extra = nullptr;
    std::vector<TP_TAG>* m_tags = nullptr;
    std::vector<TP_FACADE*> m_facades;
    VTL_BOOL_VECTOR m_bits;
    VTL_BOOL_VECTOR m_no_bits;
    VTL_HASH<std::string, TP_LEAF*, VTL_STL_STRING_OPS> m_leaf_hash;
    VTL_HASH<unsigned, std::vector<std::string>*, VTL_OPS<unsigned>> m_port_lists;
};

// A chip-like family root whose members add nothing of their own.
class TP_SHAPE : public PDB_VIRTUAL_OBJECT<TP_SHAPE> {
    PDB_VIRTUAL_CLASS(TP_SHAPE, PDB_DDB_SEG_BASE)
public:
    ~TP_SHAPE() override { --TP_COUNTS::values; }
    TP_SHAPE() { ++TP_COUNTS::values; }
    virtual int sides() const = 0;
    int m_size = 0;
};
class TP_SQUARE : public TP_SHAPE {
    PDB_VIRTUAL_CLASS(TP_SQUARE, PDB_DDB_SEG_BASE)
    int sides() const override { return 4; }
};

// A record of the compiler-database kind.
struct TH_BIT_SETTING : PDB_OBJECT<TH_BIT_SETTING> {
    PDB_PERSISTENT_CLASS(TH_BIT_SETTING, PDB_CDB_SEG_BASE)
    int bit = 0;
    bool setting = false;
};

// Mirrors of member lists whose layout hashes are known numbers.
struct TH_SIGNAL_SETTING : PDB_OBJECT<TH_SIGNAL_SETTING> {
    PDB_PERSISTENT_CLASS(TH_SIGNAL_SETTING, PDB_CDB_SEG_BASE)
    std::string signal;
    bool setting = false;
};
struct TH_IPORT_POSITIONS : PDB_OBJECT<TH_IPORT_POSITIONS> {
    PDB_PERSISTENT_CLASS(TH_IPORT_POSITIONS, PDB_DDB_SEG_BASE)
    float m_x_pos = 0, m_y_pos = 0;
};
struct TH_OPORT_POSITIONS : PDB_OBJECT<TH_OPORT_POSITIONS> {
    PDB_PERSISTENT_CLASS(TH_OPORT_POSITIONS, PDB_DDB_SEG_BASE)
    float m_x_pos = 0, m_y_pos = 0;
};
struct TH_PAD_BODY_ID : PDB_OBJECT<TH_PAD_BODY_ID> {
    PDB_PERSISTENT_CLASS(TH_PAD_BODY_ID, PDB_DDB_SEG_BASE)
    unsigned m_id = 0;
};
struct TH_PIN_ID : PDB_OBJECT<TH_PIN_ID> {
    PDB_PERSISTENT_CLASS(TH_PIN_ID, PDB_DDB_SEG_BASE)
    unsigned m_id = 0;
};

// Small roots for crafted archives.
struct TS_VEC : PDB_OBJECT<TS_VEC> {
    PDB_PERSISTENT_CLASS(TS_VEC, PDB_DDB_SEG_BASE)
    std::vector<int> m_v;
    std::string m_s;
    bool m_b = false;
    TS_VEC* m_next = nullptr;
};
struct TS_OWNERS : PDB_OBJECT<TS_OWNERS> {
    PDB_PERSISTENT_CLASS(TS_OWNERS, PDB_DDB_SEG_BASE)
    ~TS_OWNERS() {
        for (TP_LEAF* l : m_a) delete l;
        for (TP_FACADE* f : m_facades) delete f;
        delete m_chain;
    }
    std::vector<TP_LEAF*> m_a;
    std::vector<TP_FACADE*> m_facades;
    TS_OWNERS* m_chain = nullptr;
};
// Vectors of every plain number kind (moved as one block where the segment
// allows it), enumerations (moved one by one), fixed arrays and bit vectors.
// A default object holds values of its own, which a read replaces.
struct TS_NUMBERS : PDB_OBJECT<TS_NUMBERS> {
    PDB_PERSISTENT_CLASS(TS_NUMBERS, PDB_DDB_SEG_BASE)
    TS_NUMBERS() {
        m_ints = {-1, -1};
        m_u64s = {1};
        m_bits.resize(70);
        m_bits.set(69);
    }
    std::vector<unsigned char> m_bytes;
    std::vector<short> m_shorts;
    std::vector<unsigned short> m_ushorts;
    std::vector<int> m_ints;
    std::vector<unsigned> m_uints;
    std::vector<std::uint64_t> m_u64s;
    std::vector<std::int64_t> m_i64s;
    std::vector<float> m_floats;
    std::vector<double> m_doubles;
    std::vector<TP_COLOUR> m_colours;
    int m_quad[4] = {};
    double m_halves[2] = {};
    VTL_BOOL_VECTOR m_bits;
    VTL_BOOL_VECTOR m_word_bits;
    bool m_tail = false;
};
// Its pointers start out as addresses of nothing (as members a constructor
// leaves alone would): releasing a failed read must never look at a pointer
// it has not read.
struct TS_STALE : PDB_OBJECT<TS_STALE> {
    PDB_PERSISTENT_CLASS(TS_STALE, PDB_DDB_SEG_BASE)
    int m_count = 0;
    TH_SMART_VALUE* m_value = reinterpret_cast<TH_SMART_VALUE*>(std::uintptr_t{0x10});
    TP_LEAF* m_leaf = reinterpret_cast<TP_LEAF*>(std::uintptr_t{0x20});
};

struct TS_STRHASH : PDB_OBJECT<TS_STRHASH> {
    PDB_PERSISTENT_CLASS(TS_STRHASH, PDB_DDB_SEG_BASE)
    GEN_STRING_HASH<unsigned> m_ids;
};
// Enumerations of every width among plain members: one run of members.
enum TS_WIDE : unsigned { TS_WIDE_TOP = 0xFFFFFFF0u };
enum TS_SMALL : unsigned char { TS_SMALL_TOP = 255 };
enum class TS_SIGNED : short { LOW = -32768, HIGH = 32767 };
struct TS_ENUM_RUN : PDB_OBJECT<TS_ENUM_RUN> {
    PDB_PERSISTENT_CLASS(TS_ENUM_RUN, PDB_DDB_SEG_BASE)
    TS_SMALL m_small{};
    TS_WIDE m_wide{};
    TS_SIGNED m_signed{};
    int m_count = 0;
    TP_COLOUR m_colour = TP_RED;
    unsigned char m_last = 0;
};
