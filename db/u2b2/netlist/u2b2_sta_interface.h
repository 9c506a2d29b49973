// The timing analysis's way to the chip instance that holds an atom after a
// mapping run, and the layer of that instance.
#pragma once

#include "vgl_types.h"
#include "vx_export.h"

class CDB_ATOM_NODE;
class DBCM_INSTANCE;

class VX_EXPORT U2B2_STA_INTERFACE {
public:
    // The instance at the atom's block on the atom's layer; `layer` is set.
    static DBCM_INSTANCE& get_instance(CDB_ATOM_NODE* atom, unsigned& layer);
};

// The block location of an atom: the one the configuration-store manager
// recorded (top level), else layer 0 at the top-level block of its placement;
// an atom with neither is the internal error "No location can be found for atom %u".
VX_EXPORT GEN_COORD u2b2_get_atom_block_location(const CDB_ATOM_NODE* atom);
