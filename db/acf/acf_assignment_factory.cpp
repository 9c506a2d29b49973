/*
 * Every creating call ends in in_block, which takes one block, constructs the facade at its start
 * and hands the constructor the room behind it for the body.
 */
#include "acf_assignment_factory.h"

#include <new>

#include "diagpost.h"

template <class... ARGS>
ACF_ASSIGNMENT* ACF_ASSIGNMENT_FACTORY::in_block(ARGS... args) {
    void* block = ACF_ASSIGNMENT::new_block();
    // Placement new frees no memory when the constructor throws, so without the handler the block
    // would leak.
    try {
        // The global form is required because ACF_ASSIGNMENT deletes its own operator new.
        return ::new (block) ACF_ASSIGNMENT(ACF_ASSIGNMENT::room_in(block), args...);
    } catch (...) {
        ::operator delete(block);
        throw;
    }
}

ACF_ASSIGNMENT_FACTORY::ACF_ASSIGNMENT_FACTORY(ACF_MANAGER_STORAGE* storage) : m_storage(storage) {
    VX_ASSERT_TEXT(m_storage != nullptr, "m_storage != NULL");
}

ACF_ASSIGNMENT* ACF_ASSIGNMENT_FACTORY::create_assignment(ACF_VARIABLE_TYPE_ENUM variable, const char* keyword,
                                                          const char* source, const char* target, const char* value,
                                                          const char* comment, bool ignored) const {
    return in_block(m_storage, variable, keyword, source, target, value, comment, ignored);
}

// Passing literal nullptr for all five texts is ambiguous between the two overloads.
ACF_ASSIGNMENT* ACF_ASSIGNMENT_FACTORY::create_assignment(ACF_VARIABLE_TYPE_ENUM variable, const std::string* keyword,
                                                          const std::string* source, const std::string* target,
                                                          const std::string* value, const std::string* comment,
                                                          bool ignored) const {
    return in_block(m_storage, variable, keyword, source, target, value, comment, ignored);
}

ACF_ASSIGNMENT* ACF_ASSIGNMENT_FACTORY::copy_assignment(const ACF_ASSIGNMENT* asgn) const {
    // m_storage is not passed on, so the copy may belong to a different storage than get_storage()
    // returns.
    return in_block(asgn);
}
