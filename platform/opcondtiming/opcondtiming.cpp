// The operating-conditions stand-in.
#include "opcondtiming.h"

#include "flowfacade.h"

bool CUT_OPERATING_CONDITIONS::read_and_verify_operating_conditions_from_acf(bool) {
    m_read = m_facade != nullptr;
    return m_read;
}

bool CUT_OPERATING_CONDITIONS::store_operating_conditions_in_chip_entry() {
    return m_read && m_facade->get_chip_db_entry() != nullptr;
}
