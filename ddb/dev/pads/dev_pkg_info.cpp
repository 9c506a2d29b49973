#include "dev_pkg_info.h"

#include "diagpost.h"

DEV_PKG_INFO::DEV_PKG_INFO(DEV_PKG_INFO_BODY* body) : m_body(body) { VX_ASSERT_TEXT(body != nullptr, "body != NULL"); }

DEV_PKG_INFO::~DEV_PKG_INFO() noexcept(false) {
    VX_ASSERT_TEXT(m_body != nullptr, "this->m_body != NULL");
    m_body->destroy_data();
    delete m_body;
    m_body = nullptr;
}
