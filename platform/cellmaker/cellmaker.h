// cellmaker stand-in: the compiler's atom factory.
#pragma once

#include "cellnetlist.h"

class CDB_ATOM_FACTORY {
public:
    // A new node of the type, without id, location, name or terms (the
    // stand-in's types have no terms of their own, so `with_default_terms`
    // adds none). The caller owns it.
    static CDB_ATOM_NODE* create_node(CDB_ATOM_TYPE type, bool with_default_terms);
};
