/*
 * Takes over a heap-allocated body and frees it with the facade.
 */
#include "dev_pad_info.h"

#include "diagpost.h"

DEV_PAD_INFO::DEV_PAD_INFO(DEV_PAD_INFO_BODY* body) : m_body(body) { VX_ASSERT_TEXT(body != nullptr, "body != NULL"); }

DEV_PAD_INFO::~DEV_PAD_INFO() noexcept(false) {
    VX_ASSERT_TEXT(m_body != nullptr, "this->m_body != NULL");
    // Must precede the delete, as it needs the live body.
    m_body->destroy_data();
    delete m_body;
    m_body = nullptr;
}
