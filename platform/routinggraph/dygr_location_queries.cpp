// Place blocks by element type, as the mapping run's location steps ask them.
#include "routinggraph.h"

unsigned DYGR_PLACE_INFO::get_num_element(DEV_ELEMENT_ENUM type) const {
    if (type < 0 || type >= static_cast<int>(m_by_type.size())) return 0;
    return static_cast<unsigned>(m_by_type[type].size());
}

unsigned DYGR_PLACE_INFO::get_global_id(DEV_ELEMENT_ENUM type, unsigned index) const {
    return get_block_global_id_by_index(type, index);
}

bool DYGR_DIE_INFO::load(int kind) {
    switch (kind) {
        case 1:
        case 2: {
            const bool loaded = kind == 1 ? get_place_info() && get_place_info()->load_data()
                                          : get_route_info() && get_route_info()->load_data();
            if (loaded) fill_periphery_walker_tables();
            return loaded;
        }
        case 4:
            return get_route_timing_info() && get_route_timing_info()->load_data();
        default:
            return false;
    }
}
