#include "hiername.h"

namespace {
HDB_NAME_MGR* s_current = nullptr;
}

HDB_NAME_MGR* hdb_get_current_name_mgr() { return s_current; }
void hdb_set_current_name_mgr(HDB_NAME_MGR* manager) { s_current = manager; }
