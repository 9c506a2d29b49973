// The delay builder's per-element lookups through its dense indexes, inline
// for its hot loops: the one-step index of the connection lookup table, the
// dense element types, the element-table row of a type and, while the
// wire-class sweep runs, the base wire-class ids. Each falls back to the
// plain lookup (with its errors) where the index has no answer.
#pragma once

#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"

inline const connection_lookup* DYGR_FITTER_DELAY_INFO_BUILDER::indexed_lookup_entry(unsigned gid) const {
    const unsigned n = gid - DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG;
    const connection_lookup* c = n < m_lookup_by_element.size() ? m_lookup_by_element[n] : nullptr;
    return c ? c : find_lookup_entry(gid);
}

inline unsigned DYGR_FITTER_DELAY_INFO_BUILDER::indexed_lookup_fanin(unsigned gid) const {
    const connection_lookup* c = indexed_lookup_entry(gid);
    return c ? c->fanin : DEV_ILLEGAL_GLOBAL_ID;
}

inline unsigned DYGR_FITTER_DELAY_INFO_BUILDER::indexed_lookup_fanout(unsigned gid) const {
    const connection_lookup* c = indexed_lookup_entry(gid);
    return c ? c->fanout : DEV_ILLEGAL_GLOBAL_ID;
}

inline DEV_ELEMENT_ENUM DYGR_FITTER_DELAY_INFO_BUILDER::indexed_element_type(unsigned gid) const {
    const unsigned n = gid - DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG;
    return n < m_element_type_by_index.size() && m_element_type_by_index[n] != DEV_ELEMENT_INVALID
               ? static_cast<DEV_ELEMENT_ENUM>(m_element_type_by_index[n])
               : get_element_type(gid);
}

inline int DYGR_FITTER_DELAY_INFO_BUILDER::indexed_element_row(DEV_ELEMENT_ENUM type) const {
    return type <= DEV_ELEMENT_INVALID || static_cast<std::size_t>(type) >= m_dev_elem_to_elem_idx_map.size()
               ? -1
               : m_dev_elem_to_elem_idx_map[type];
}

inline int16_t DYGR_FITTER_DELAY_INFO_BUILDER::indexed_base_wire_class_id(unsigned gid) const {
    const unsigned n = gid - DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG;
    return n < m_sweep_base_ids.size() && m_sweep_base_ids[n] != SWEEP_ASK_BASE_ID ? m_sweep_base_ids[n]
                                                                                  : get_base_wire_class_id(gid);
}
