// Place blocks by element type, as the mapping run's location steps ask them.
#include "routinggraph.h"

unsigned DYGR_PLACE_INFO::get_num_element(DEV_ELEMENT_ENUM type) const {
    if (type < 0 || type >= static_cast<int>(m_by_type.size())) return 0;
    return static_cast<unsigned>(m_by_type[type].size());
}

unsigned DYGR_PLACE_INFO::get_global_id(DEV_ELEMENT_ENUM type, unsigned index) const {
    return get_block_global_id_by_index(type, index);
}
