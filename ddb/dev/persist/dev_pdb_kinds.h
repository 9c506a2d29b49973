// Member kinds of partbase's own value types: DEV_PART_ENUM (a structure
// holding the part number) is moved as an enumeration.
#pragma once

#include "dstr_translator.h"
#include "pdb_sys.h"

struct PDB_K_PART_ENUM : PDB_K_BY_TYPE {
    template <class M>
    static void xfer(PDB_SEGMENT& s, M& m) {
        static_assert(std::is_same<M, DEV_PART_ENUM>::value, "DEV_PART_ENUM member");
        m.m_value = s.move_enum(m.m_value);
    }
};
