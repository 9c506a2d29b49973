// DEV_ACE_INFO: the facade of the channel drawings over DEV_ACE_INFO_BODY.
#include "dev_ace_info.h"
#include "diagpost.h"

// The facade owns the body, so it must have been made with new and belong to nobody else.
DEV_ACE_INFO::~DEV_ACE_INFO() noexcept(false) {
    VX_ASSERT_TEXT(this->m_body != 0, "this->m_body != 0");
    delete m_body;
    m_body = nullptr;
}

DEV_ACE_INFO_BODY* DEV_ACE_INFO::body() const {
    VX_ASSERT_TEXT(this->m_body != 0, "this->m_body != 0");
    return m_body;
}

DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* DEV_ACE_INFO::get_block_definition(DEV_ACE_TEMPLATE_ENUM block) {
    // body() has checked the pointer here, so the next line can use m_body directly.
    if (!body()->is_initialized()) VX_INTERNAL_ERROR("is_initialized ()");
    return m_body->get_block_definition(block);
}

std::string DEV_ACE_INFO::get_enum_user_string(DEV_ACE_TEMPLATE_ENUM block) const {
    // Building a std::string from a null pointer is undefined, so null becomes "".
    const char* text = dstr_get_user_string(block);
    return text ? text : "";
}

std::string DEV_ACE_INFO::get_enum_debug_string(DEV_ACE_TEMPLATE_ENUM block) const {
    const char* text = dstr_get_debug_string(block);
    return text ? text : "";
}

