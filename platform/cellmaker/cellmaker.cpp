// cellmaker stand-in: makes atom nodes.
#include "cellmaker.h"

CDB_ATOM_NODE* CDB_ATOM_FACTORY::create_node(CDB_ATOM_TYPE type, bool with_default_terms) {
    (void)with_default_terms;
    return new CDB_ATOM_NODE(type);
}
