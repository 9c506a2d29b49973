// A set of traits of one trait enumeration E with COUNT traits, as persisted:
// COUNT / 8 + 1 bytes, trait t in bit t % 8 of byte t / 8.
#pragma once

#include "pdb_sys.h"

template <class E, int COUNT>
class DEV_ENUM_FLAG : public PDB_OBJECT<DEV_ENUM_FLAG<E, COUNT>> {
    PDB_PERSISTENT_CLASS(DEV_ENUM_FLAG, PDB_DDB_SEG_BASE)

public:
    static constexpr int BYTE_COUNT = COUNT / 8 + 1;

    DEV_ENUM_FLAG() : m_flags{} {}

    unsigned char m_flags[COUNT / 8 + 1];
};

#include "partbase__pdb_auto.h"
