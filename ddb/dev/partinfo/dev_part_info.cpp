#include "dev_part_info.h"

#include "diagpost.h"

DEV_PART_INFO::DEV_PART_INFO(DEV_PART_INFO_BODY* body) : m_body(body) {
    VX_ASSERT_TEXT(body != nullptr, "body != NULL");
}

DEV_PART_INFO::~DEV_PART_INFO() { destroy_data(); }

void DEV_PART_INFO::destroy_data() {
    if (m_body == nullptr) return;
    if (m_body->is_initialized()) m_body->destroy_data();
    // A body that was never initialised is freed too, not leaked.
    delete m_body;
    m_body = nullptr;
}
