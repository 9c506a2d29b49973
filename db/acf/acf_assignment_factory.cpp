#include "acf_assignment_factory.h"

#include "diagpost.h"

ACF_ASSIGNMENT_FACTORY::ACF_ASSIGNMENT_FACTORY(ACF_MANAGER_STORAGE* storage) : m_storage(storage) {
    VX_ASSERT_TEXT(m_storage != nullptr, "m_storage != NULL");
}

ACF_ASSIGNMENT* ACF_ASSIGNMENT_FACTORY::create_assignment(ACF_VARIABLE_TYPE_ENUM variable, const char* keyword,
                                                          const char* source, const char* target, const char* value,
                                                          const char* comment, bool ignored) const {
    return new ACF_ASSIGNMENT(m_storage, variable, keyword, source, target, value, comment, ignored);
}

ACF_ASSIGNMENT* ACF_ASSIGNMENT_FACTORY::create_assignment(ACF_VARIABLE_TYPE_ENUM variable, const std::string* keyword,
                                                          const std::string* source, const std::string* target,
                                                          const std::string* value, const std::string* comment,
                                                          bool ignored) const {
    return new ACF_ASSIGNMENT(m_storage, variable, keyword, source, target, value, comment, ignored);
}

ACF_ASSIGNMENT* ACF_ASSIGNMENT_FACTORY::copy_assignment(const ACF_ASSIGNMENT* asgn) const {
    return new ACF_ASSIGNMENT(asgn);
}
