// hiername stand-in: hierarchical paths of instance names.
#include "hdb_instance_name.h"

std::string HDB_INSTANCE_NAME::get_short_hpath() const {
    std::string path = m_name;
    // Bounded, so that a host's cycle of parents ends.
    int steps = 0;
    for (const HDB_INSTANCE_NAME* p = m_parent; p && steps < 4096; p = p->m_parent, ++steps) path = p->m_name + "|" + path;
    return path;
}
