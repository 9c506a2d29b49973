// ACF_ASSIGNMENT_FACTORY: makes the assignments of one storage. The caller
// (the storage, a file reader) owns what it makes.
#pragma once

#include <string>

#include "acf_assignment.h"
#include "vx_export.h"

class VX_EXPORT ACF_ASSIGNMENT_FACTORY {
public:
    // A null storage is the internal error "m_storage != NULL".
    explicit ACF_ASSIGNMENT_FACTORY(ACF_MANAGER_STORAGE* storage);

    ACF_ASSIGNMENT* create_assignment(ACF_VARIABLE_TYPE_ENUM variable, const char* keyword, const char* source,
                                      const char* target, const char* value, const char* comment,
                                      bool ignored) const;
    ACF_ASSIGNMENT* create_assignment(ACF_VARIABLE_TYPE_ENUM variable, const std::string* keyword,
                                      const std::string* source, const std::string* target,
                                      const std::string* value, const std::string* comment, bool ignored) const;
    // A copy bound to the storage of the copied assignment.
    ACF_ASSIGNMENT* copy_assignment(const ACF_ASSIGNMENT* asgn) const;

    ACF_MANAGER_STORAGE* get_storage() const { return m_storage; }

private:
    // The assignment made from `args` at the start of a new block, its body
    // in the room behind it (the block is freed if the making fails).
    template <class... ARGS>
    static ACF_ASSIGNMENT* in_block(ARGS... args);

    ACF_MANAGER_STORAGE* m_storage;
};
