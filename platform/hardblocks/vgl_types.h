// The graph library's small value types that the block configuration model
// stores: 32-bit ids, four-integer coordinates and the empty data classes.
#pragma once

#include <cstdint>

#include "pdb_stl_sys.h"
#include "vtl_hash_sys.h"
#include "vx_export.h"

namespace VGL {

// A 32-bit id; 0xFFFFFFFF is no id.
struct UID32 {
    static constexpr unsigned INVALID = 0xFFFFFFFFu;
    unsigned m_val = INVALID;

    UID32() = default;
    explicit UID32(unsigned v) : m_val(v) {}
    bool is_valid() const { return m_val != INVALID; }
    bool operator==(const UID32& o) const { return m_val == o.m_val; }
    bool operator!=(const UID32& o) const { return m_val != o.m_val; }
    bool operator<(const UID32& o) const { return m_val < o.m_val; }

    // Moves its one member, m_val, as a 32-bit integer under that name.
    typedef PDB_ANY_SEG_BASE pdb_seg_base;
    void operator<<(PDB_SEGMENT_TEMPLATE<PDB_ANY_SEG_BASE>& segment) {
        PDB_SEGMENT& s = segment.segment();
        static const PDB_MEMBER_DESC d = {&typeid(unsigned), sizeof(unsigned), __LINE__};
        const char* outer = s.m_member_name;
        s.set_member("m_val", __LINE__, &d);
        m_val = static_cast<unsigned>(s.move_int(static_cast<int>(m_val)));
        s.m_member_name = outer;
    }
    static unsigned pdb_min_bytes() { return 4; }
};

// Four integers, moved in index order.
struct BASIC_COORD {
    int m_data[4] = {0, 0, 0, 0};

    typedef PDB_ANY_SEG_BASE pdb_seg_base;
    void operator<<(PDB_SEGMENT_TEMPLATE<PDB_ANY_SEG_BASE>& segment) {
        PDB_SEGMENT& s = segment.segment();
        for (int& v : m_data) v = s.move_int(v);
    }
    static unsigned pdb_min_bytes() { return 16; }
};

// Empty data classes of the graph library (registered by their users).
class VX_EXPORT NULL_DATA : public PDB_OBJECT<NULL_DATA> {
    PDB_PERSISTENT_CLASS(NULL_DATA, PDB_ANY_SEG_BASE)
public:
    unsigned char m_unused = 0;
};
class VX_EXPORT NULL_COORD : public PDB_OBJECT<NULL_COORD> {
    PDB_PERSISTENT_CLASS(NULL_COORD, PDB_ANY_SEG_BASE)
public:
    unsigned char m_unused = 0;
};

}  // namespace VGL

template <>
struct VTL_OPS<VGL::UID32> {
    static uint32_t hash(const VGL::UID32& key) { return key.m_val; }
    static bool equal(const VGL::UID32& a, const VGL::UID32& b) { return a.m_val == b.m_val; }
};

// The general coordinate of the suite: x, y, z and a fourth component.
class VX_EXPORT GEN_COORD : public PDB_OBJECT<GEN_COORD> {
    PDB_PERSISTENT_CLASS(GEN_COORD, PDB_CDB_SEG_BASE)
public:
    GEN_COORD() { set(0, 0, 0, -1); }
    GEN_COORD(int x, int y, int z, int i) { set(x, y, z, i); }
    void set(int x, int y, int z, int i) {
        m_coord.m_data[0] = x;
        m_coord.m_data[1] = y;
        m_coord.m_data[2] = z;
        m_coord.m_data[3] = i;
    }
    int get_x() const { return m_coord.m_data[0]; }
    int get_y() const { return m_coord.m_data[1]; }
    int get_z() const { return m_coord.m_data[2]; }
    int get_i() const { return m_coord.m_data[3]; }
    int operator[](int k) const { return m_coord.m_data[k & 3]; }
    // -1 as the fourth component means no location.
    bool is_invalid() const { return get_i() == -1; }
    bool operator==(const GEN_COORD& o) const {
        return get_x() == o.get_x() && get_y() == o.get_y() && get_z() == o.get_z() && get_i() == o.get_i();
    }
    bool operator!=(const GEN_COORD& o) const { return !(*this == o); }

    VGL::BASIC_COORD m_coord;
};
