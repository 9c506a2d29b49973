/*
 * A graph of small persistent objects to archive and read back, in which the root's vector owns
 * the items and their links own nothing.
 */
#pragma once

#include <vector>

#include "pdb_stl_sys.h"

struct BP_ITEM : PDB_OBJECT<BP_ITEM> {
    PDB_PERSISTENT_CLASS(BP_ITEM, PDB_DDB_SEG_BASE)
    int m_id = 0;
    int m_kind = 0;
    double m_weight = 0;
    BP_ITEM* m_next = nullptr;
    BP_ITEM* m_peer = nullptr;
};

struct BP_ROOT : PDB_OBJECT<BP_ROOT> {
    PDB_PERSISTENT_CLASS(BP_ROOT, PDB_DDB_SEG_BASE)
    BP_ROOT() = default;
    /* A member-wise copy would share the item pointers, and both destructors would delete them. */
    BP_ROOT(const BP_ROOT&) = delete;
    BP_ROOT& operator=(const BP_ROOT&) = delete;
    ~BP_ROOT() {
        for (BP_ITEM* i : m_items) delete i;
    }
    std::vector<BP_ITEM*> m_items;
};
