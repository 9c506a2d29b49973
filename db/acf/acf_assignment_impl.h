// Internal to settingstore: the body of an assignment.
#pragma once

#include <map>
#include <string>

#include "acf_assignment.h"
#include "acf_string_pool.h"

class ACF_ASSIGNMENT_IMPL {
public:
    using ARGUMENTS = std::map<ACF_ARGUMENT_TYPE_ENUM, std::string>;

    explicit ACF_ASSIGNMENT_IMPL(bool is_pooled)
        : removed(0), ignored(0), is_default(0), changed(0), transient(0), pooled(is_pooled) {}
    ~ACF_ASSIGNMENT_IMPL() {
        const std::string** fields[] = {&source, &target,  &value,   &section_identifier, &entity,
                                        &command, &comment, &keyword, &file_name};
        for (const std::string** f : fields) release(*f);
        delete arguments;
    }
    ACF_ASSIGNMENT_IMPL(const ACF_ASSIGNMENT_IMPL&) = delete;
    ACF_ASSIGNMENT_IMPL& operator=(const ACF_ASSIGNMENT_IMPL&) = delete;

    // Stores `text` in the field by the body's ownership rule.
    void store(const std::string*& field, const char* text) {
        if (field != nullptr && text == field->c_str()) return;
        if (pooled) {
            field = acf_get_general_string_pool()->get_pooled_string(text);
            return;
        }
        const std::string* copy = text ? new std::string(text) : nullptr;
        delete field;
        field = copy;
    }
    void store(const std::string*& field, const std::string& text) { store(field, text.c_str()); }
    void clear(const std::string*& field) { release(field); }

    unsigned removed : 1;
    unsigned ignored : 1;
    unsigned is_default : 1;
    unsigned changed : 1;
    unsigned transient : 1;
    unsigned pooled : 1;
    ACF_VARIABLE_TYPE_ENUM variable = ACF_VARIABLE_TYPE_NONE;
    const std::string* source = nullptr;
    const std::string* target = nullptr;
    const std::string* value = nullptr;
    const std::string* section_identifier = nullptr;
    const std::string* entity = nullptr;
    const std::string* command = nullptr;
    const std::string* comment = nullptr;
    const std::string* keyword = nullptr;
    const std::string* file_name = nullptr;
    ARGUMENTS* arguments = nullptr;
    DEV_FAMILY_ENUM family = static_cast<DEV_FAMILY_ENUM>(58);
    ACF_MANAGER_STORAGE* storage = nullptr;
    // The resolved path of a file value, kept per assignment.
    mutable std::string resolved_path;

private:
    void release(const std::string*& field) {
        if (!pooled) delete field;
        field = nullptr;
    }
};

