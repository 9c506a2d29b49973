// Internal to settingstore: the body of an assignment.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "acf_assignment.h"
#include "acf_string_helpers.h"
#include "acf_string_pool.h"

class ACF_ASSIGNMENT_IMPL {
public:
    using ARGUMENTS = std::map<ACF_ARGUMENT_TYPE_ENUM, std::string>;

    explicit ACF_ASSIGNMENT_IMPL(bool is_pooled)
        : removed(0), ignored(0), is_default(0), changed(0), transient(0), pooled(is_pooled) {}
    ~ACF_ASSIGNMENT_IMPL() {
        const char** fields[] = {&source, &target, &value, &section_identifier, &entity, &command, &comment, &keyword,
                                 &file_name};
        for (const char** f : fields) release(*f);
        delete arguments;
        delete resolved_path;
    }
    ACF_ASSIGNMENT_IMPL(const ACF_ASSIGNMENT_IMPL&) = delete;
    ACF_ASSIGNMENT_IMPL& operator=(const ACF_ASSIGNMENT_IMPL&) = delete;

    // Stores `text` in the field by the body's ownership rule: the pool's
    // copy (none for an empty text) or an owned copy (the empty text for an
    // empty one); null leaves the field absent.
    void store(const char*& field, const char* text) {
        if (field != nullptr && text == field) return;
        if (pooled) {
            const std::string* shared = acf_get_general_string_pool()->get_pooled_string(text);
            field = shared ? shared->c_str() : nullptr;
            return;
        }
        const char* copy = acf_new_string(text);
        delete[] field;
        field = copy;
    }
    void store(const char*& field, const std::string& text) { store(field, text.c_str()); }
    // The `size` characters at `text` (no NUL among them).
    void store(const char*& field, const char* text, std::size_t size) {
        if (pooled) {
            store(field, std::string(text, size).c_str());
            return;
        }
        char* copy = new char[size + 1];
        std::memcpy(copy, text, size);
        copy[size] = '\0';
        delete[] field;
        field = copy;
    }
    void clear(const char*& field) { release(field); }

    unsigned removed : 1;
    unsigned ignored : 1;
    unsigned is_default : 1;
    unsigned changed : 1;
    unsigned transient : 1;
    unsigned pooled : 1;
    ACF_VARIABLE_TYPE_ENUM variable = ACF_VARIABLE_TYPE_NONE;
    // Each text is absent (null), an owned copy or the pool's shared copy.
    const char* source = nullptr;
    const char* target = nullptr;
    const char* value = nullptr;
    const char* section_identifier = nullptr;
    const char* entity = nullptr;
    const char* command = nullptr;
    const char* comment = nullptr;
    const char* keyword = nullptr;
    const char* file_name = nullptr;
    ARGUMENTS* arguments = nullptr;
    DEV_FAMILY_ENUM family = static_cast<DEV_FAMILY_ENUM>(58);
    ACF_MANAGER_STORAGE* storage = nullptr;
    // The resolved path of a file value, kept per assignment (made on the
    // first resolution).
    mutable std::string* resolved_path = nullptr;

private:
    void release(const char*& field) {
        if (!pooled) delete[] field;
        field = nullptr;
    }
};

