// The die of the routing-graph stand-in.
#include "routinggraph.h"

const unsigned DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK = 0xFF000000u;

DYGR_DIE_INFO::DYGR_DIE_INFO() : DEV_DIE_INFO(new DYGR_DIE_INFO_BODY()), m_fitter_delay_info(nullptr) {}

DYGR_DIE_INFO::~DYGR_DIE_INFO() = default;
