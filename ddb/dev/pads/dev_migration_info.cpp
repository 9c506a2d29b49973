#include "dev_migration_info.h"

DEV_MIGRATION_INFO::~DEV_MIGRATION_INFO() {
    delete m_body;
    m_body = nullptr;
}
