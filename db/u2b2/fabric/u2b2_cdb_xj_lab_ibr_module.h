// The LAB solver: packs the atoms of one placed logic block into its ten
// ALMs, one element at a time, and writes the result onto the block's
// intra-block routing graph as routed edges and port bindings. One object
// serves every LAB of a run; it owns its ten elements and is not copied.
#pragma once

#include <cstddef>

#include "blockgraphs.h"
#include "u2b2_cdb_xj_lab_ibr_module_alm.h"
#include "vx_export.h"

class U2B2_CONFIG;

inline constexpr std::size_t SOLVER_ALMS_PER_LAB = 10;

class VX_EXPORT SOLVER_HARDWARE_LAB {
public:
    SOLVER_HARDWARE_LAB();
    ~SOLVER_HARDWARE_LAB();
    SOLVER_HARDWARE_LAB(const SOLVER_HARDWARE_LAB&) = delete;
    SOLVER_HARDWARE_LAB& operator=(const SOLVER_HARDWARE_LAB&) = delete;

    // Places the record's atoms and solves every element that holds atoms;
    // any failure is an internal error.
    void populate_from_u2b_cfg(const U2B2_CONFIG& cfg);
    // Marks the routed edges and binds the graph ports of the last populate.
    void commit_decisions_to_ibr_graph(CDB_IBR_BLOCK* block) const;
    const SOLVER_HARDWARE_ALE* get_hardware_ale(int iale) const;
    // The atom in slot 6 * ALE + fragment, all bits set when empty.
    unsigned get_atom_slot(int slot) const { return m_atoms[slot]; }

private:
    unsigned m_atoms[SOLVER_ALMS_PER_LAB * SOLVER_ATOMS_PER_ALM];
    SOLVER_HARDWARE_ALE* m_ales[SOLVER_ALMS_PER_LAB];
};
