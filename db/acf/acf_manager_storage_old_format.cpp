// Reading an old-format project or settings file (the section syntax) into a
// revision storage: the file is read into memory, its accepted assignments
// copied (device options and chip assignments last) and set or collected.
// Such a file is only read, never evaluated.
#include <algorithm>
#include <memory>

#include "acf_context.h"
#include "acf_file.h"
#include "acf_manager_conversion.h"
#include "acf_manager_storage_real.h"
#include "diagpost.h"
#include "filepaths.h"

namespace {

using RM = ACF_REVISION_MANAGER;

// The scratch parameters of reads (the settings-file reader uses the same slot).
constexpr int k_read_scratch = 10;

// Inverts the type-to-extension mapping by trying each type in turn. It relies on the file types
// lying next to each other in the enumeration, and the lowest one wins if two share an extension.
ACF_FILE_TYPE_ENUM old_file_type_of(FIO_EXTENSION_TYPE extension) {
    for (int t = ACF_FILE_TYPE_PROJECT_FILE; t <= ACF_FILE_TYPE_ENTITY_SETTINGS_FILE; ++t)
        if (acf_file_type_to_fio_extension_type(static_cast<ACF_FILE_TYPE_ENUM>(t)) == extension)
            return static_cast<ACF_FILE_TYPE_ENUM>(t);
    return ACF_FILE_TYPE_NONE;
}

// Turns "" into null so that unset and empty names reach the parameters alike. The result is the
// same pointer, not a copy.
const char* or_null(const char* text) { return text && *text ? text : nullptr; }

}  // namespace

// Copies each assignment through the factory and appends the copies to list, whose owner has to
// delete them. Sections in the order chip (A), ordinary (B), device options (C) give the list B,
// C, A.
void ACF_CONVERT_PROJECT::copy_section_syntax_assignments(ACF_FILE* file, ACF_ASSIGNMENT_FACTORY* factory,
                                                          ACF_ASSIGNMENT_LIST* list) {
    VX_ASSERT_TEXT(file != nullptr, "acf_file != NULL");
    VX_ASSERT_TEXT(list != nullptr, "asgn_list != NULL");
    const ACF_FILE_TYPE_ENUM file_type = file->get_file_type();
    ACF_ASSIGNMENT_LIST device_options, chip;
    for (ACF_SECTION* section : *file->get_sections(ACF_SECTION_TYPE_NONE, nullptr)) {
        const bool keeps_identifier = acf_section_takes_identifier(file_type, section->get_type());
        for (ACF_ASSIGNMENT* a : *section->get_assignment_list(ACF_VARIABLE_TYPE_NONE)) {
            ACF_ASSIGNMENT* copy = factory->copy_assignment(a);
            if (section->get_type() == ACF_SECTION_TYPE_DEFAULT_DEVICE_OPTIONS) {
                device_options.push_back(copy);
            } else if (section->get_type() == ACF_SECTION_TYPE_CHIP) {
                chip.push_back(copy);
            } else {
                // The identifier comes from the section and not from the assignment; where the
                // section takes none, one carried over by the copy is cleared.
                if (keeps_identifier)
                    copy->set_section_identifier(section->get_identifier());
                else
                    copy->clear_section_identifier();
                list->push_back(copy);
            }
        }
    }
    for (ACF_ASSIGNMENT_LIST* later : {&device_options, &chip})
        for (ACF_ASSIGNMENT* copy : *later) {
            copy->clear_section_identifier();
            list->push_back(copy);
        }
}

// Reads the file named by file_name, with its base name replaced if one is given and its extension
// set from file_type. On failure the list is left untouched.
bool ACF_MANAGER_STORAGE_REAL::read_section_syntax_assignments(const char* file_name, const char* base_name,
                                                               ACF_FILE_TYPE_ENUM file_type,
                                                               ACF_ASSIGNMENT_LIST* list) {
    VX_ASSERT_TEXT(file_name != nullptr, "file_name != NULL");
    VX_ASSERT_TEXT(list != nullptr, "asgn_list != NULL");
    FIO_PATH path(file_name);
    if (base_name) path.base(base_name);
    path.extension(acf_file_type_to_fio_extension_type(file_type));
    // The parsed file is freed on return. That does not disturb the list, which holds copies.
    std::unique_ptr<ACF_FILE> file(acf_read_acf_file(path.fullpath().c_str(), file_type, m_assignment_factory));
    if (!file) return false;
    ACF_CONVERT_PROJECT::copy_section_syntax_assignments(file.get(), m_assignment_factory, list);
    return true;
}

// Reads the file into temporary copies, then either sets each one in the storage or, without
// apply, makes a free-standing assignment of it. The options are used untested, so they must not
// be null.
bool ACF_MANAGER_STORAGE_REAL::read_old_format_file(const char* file_name, bool /*is_defaults_file*/,
                                                    const ACF_READ_OPTIONS* options) {
    VX_ASSERT_TEXT(file_name != nullptr, "file_name != NULL");
    const FIO_PATH path(file_name);
    const ACF_FILE_TYPE_ENUM file_type = old_file_type_of(fio_get_extension_type(path));
    ACF_ASSIGNMENT_LIST old;
    // Frees the temporary copies on each way out, the failed read included. The texts taken from
    // them in the loop are good just until then.
    struct FREE_COPIES {
        ACF_ASSIGNMENT_LIST& list;
        ~FREE_COPIES() {
            for (ACF_ASSIGNMENT* a : list) delete a;
        }
    } free_copies{old};
    // A file that cannot be found or read is a failed read, not an empty one.
    if (!read_section_syntax_assignments(file_name, path.base().c_str(), file_type, &old)) {
        m_last_error_status = RM::UNKNOWN_ERROR;
        return false;
    }
    // An old file that names a script sets the assignment and runs nothing.
    suspend_script_evaluation(true);
    // Lifts the suspension on each way out, also when an exception passes through.
    struct RESUME {
        ACF_MANAGER_STORAGE_REAL* storage;
        ~RESUME() { storage->suspend_script_evaluation(false); }
    } resume{this};
    for (const ACF_ASSIGNMENT* o : old) {
        VX_ASSERT_TEXT(o != nullptr, "old_asgn != NULL");
        const ACF_VARIABLE_TYPE_ENUM variable = o->get_type();
        // No list of variables takes them all, while an empty list takes none.
        if (options->variables != nullptr &&
            std::find(options->variables->begin(), options->variables->end(), variable) == options->variables->end())
            continue;
        const bool is_global = o->is_global();
        const bool is_freeform = o->is_freeform();
        const char* keyword = is_freeform ? or_null(o->get_variable_string()) : nullptr;
        // Not passed through or_null, so an empty value remains distinct from a missing one.
        const char* value = o->get_unmodified_value(true);
        const char* source = is_global ? nullptr : or_null(o->get_source());
        const char* target = is_global ? nullptr : or_null(o->get_target());
        const char* entity = or_null(o->get_entity_name());
        const char* section_id = or_null(o->get_section_identifier());
        const char* comment = or_null(o->get_comments());
        if (options->apply) {
            // The scratch slot is used again for each assignment, so the reset is what keeps the
            // previous one's fields out of this one.
            ACF_MGR_INPUT_PARAMETERS& params = m_scratch_params[k_read_scratch];
            params.reset();
            params.set_variable_type(variable);
            params.set_variable_string(keyword);
            params.set_from(source);
            params.set_to(target);
            params.set_value_string(value);
            params.set_entity_name(entity);
            params.set_section_identifier(section_id);
            params.set_comments(comment);
            ACF_ASSIGNMENT* a = set_assignment(&params, false, is_global, is_freeform, options->mark_changed,
                                               options->made_assignments, false, true, true, false);
            // A refused assignment has its status recorded by set_assignment;
            // a value in a user's old file is no internal error.
            if (a == nullptr) continue;
            if (options->extra_argument != ACF_ARGUMENT_TYPE_NONE)
                a->add_argument(options->extra_argument, options->extra_argument_value);
            if (options->record_file_names) a->set_acf_file_name(file_name);
            a->set_comment(comment);
            // The parameters above do not carry the ignored state, so it is copied onto the
            // result.
            a->set_ignore_status(o->is_ignored());
            continue;
        }
        // Made by the factory alone, so the storage's index does not change.
        ACF_ASSIGNMENT* a =
            m_assignment_factory->create_assignment(variable, keyword, source, target, value, comment, o->is_ignored());
        VX_ASSERT_TEXT(a != nullptr, "asgn != NULL");
        if (options->extra_argument != ACF_ARGUMENT_TYPE_NONE)
            a->add_argument(options->extra_argument, options->extra_argument_value);
        if (options->record_file_names) a->set_acf_file_name(file_name);
        a->set_entity_name(entity);
        a->set_section_identifier(section_id);
        a->set_ignore_status(o->is_ignored());
        if (options->made_assignments) options->made_assignments->push_back(a);
        // With both options set, the two lists hold the same object, so just one of them can be
        // the one to delete it.
        if (options->collect) add_to_read_assignment_collection(a);
    }
    // True means the file was read; single assignments may still have been refused or filtered
    // out.
    return true;
}
