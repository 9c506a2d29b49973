// Block coordinates: column x, row y, sub-location z and an index i, each a
// signed 16-bit field (-1 unset), and the packed (x, y, z) key of the
// device's coordinate and UID maps: x in bits 20-31, y in 8-19, z in 0-7.
#pragma once

#include "pdb_stl_sys.h"
#include "vgl_types.h"
#include "vx_export.h"

class VX_EXPORT DBCM_COORDINATE : public PDB_OBJECT<DBCM_COORDINATE> {
    PDB_PERSISTENT_CLASS(DBCM_COORDINATE, PDB_ANY_SEG_BASE)
public:
    DBCM_COORDINATE() = default;
    // Each field takes the low 16 bits of its argument.
    DBCM_COORDINATE(int x, int y, int z, int i)
        : m_x(static_cast<short>(x)), m_y(static_cast<short>(y)), m_z(static_cast<short>(z)),
          m_i(static_cast<short>(i)) {}
    explicit DBCM_COORDINATE(const GEN_COORD& c)
        : m_x(static_cast<short>(c.get_x())), m_y(static_cast<short>(c.get_y())),
          m_z(static_cast<short>(c.get_z())), m_i(-1) {}
    // (x, y, z, 0): the index is not carried.
    operator GEN_COORD() const { return GEN_COORD(m_x, m_y, m_z, 0); }

    short get_x() const { return m_x; }
    short get_y() const { return m_y; }
    short get_z() const { return m_z; }
    short get_i() const { return m_i; }
    bool operator==(const DBCM_COORDINATE& o) const {
        return m_x == o.m_x && m_y == o.m_y && m_z == o.m_z && m_i == o.m_i;
    }

    // The packed key; an axis out of range (a negative value included, as
    // the checks compare unsigned) is its "too large" internal error.
    static unsigned pack(int x, int y, int z);
    static GEN_COORD unpack(unsigned key);

    short m_x = -1;
    short m_y = -1;
    short m_z = -1;
    short m_i = -1;
};
