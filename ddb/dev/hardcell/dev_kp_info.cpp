/*
 * Takes ownership of a body that must not be null, and releases its data before deleting it.
 */
#include "dev_kp_info.h"

#include "diagpost.h"

DEV_KP_INFO::DEV_KP_INFO(DEV_KP_INFO_BODY* body) : m_body(body) { VX_ASSERT_TEXT(body != nullptr, "body != NULL"); }

DEV_KP_INFO::~DEV_KP_INFO() noexcept(false) {
    VX_ASSERT_TEXT(m_body != nullptr, "this->m_body != NULL");
    m_body->destroy_data();
    delete m_body;
    m_body = nullptr;
}
