// The routing element of a type at a coordinate of the routing graph.
#include "routinggraph.h"
#include "routinggraph_graph.h"

unsigned DYGR_ROUTE_INFO_BODY::get_global_id(DEV_ELEMENT_ENUM type, int x, int y, int, int index) const {
    if (!m_graph || !m_graph->build() || type <= DEV_ELEMENT_INVALID || type >= DEV_ELEMENT_MAX)
        return DEV_ILLEGAL_GLOBAL_ID;
    // The elements of a type are few enough per tile; a scan of the type's list answers the rare calls.
    const DYGR_ROUTE_ELEMENT_LIST_INFO& info = m_graph->list_info[type];
    for (unsigned k = 0; k < info.num_elements; ++k) {
        const DYGR_ROUTE_ELEMENT& e = m_graph->elements[info.first_index + k];
        if (e.get_x() == x && e.get_y() == y && e.get_index() == index)
            return m_graph->gid_of(info.first_index + k);
    }
    return DEV_ILLEGAL_GLOBAL_ID;
}
