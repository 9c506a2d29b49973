// The settings-file line of one assignment: the command word, -name, the
// value, the context options, the flags, the comment and the arguments, each
// word written so that Tcl reads it back as its text.
#include <cstring>

#include "acf_argument_legality.h"
#include "acf_assignment.h"
#include "acf_assignment_impl.h"
#include "acf_context.h"
#include "acf_manager_storage.h"
#include "acf_string_helpers.h"
#include "basicutil.h"
#include "diagpost.h"

namespace {

// The commands whose lines name the variable with -name, matched without regard to case. After
// another command word the line goes straight on to the value.
bool takes_name_option(const char* command) {
    return gen_stricmp(command, "set_global_assignment") == 0 || gen_stricmp(command, "set_instance_assignment") == 0 ||
           gen_stricmp(command, "set_parameter") == 0;
}

// A null value writes the option alone, like a flag. An empty but non-null value still goes
// through acf_append_tcl_word, so the two cases must stay apart. The size is passed along because
// a std::string may hold a NUL at which strlen would stop.
void append_option(std::string& out, const char* option, const char* value, std::size_t size) {
    out.push_back(' ');
    out.append(option);
    if (value) {
        out.push_back(' ');
        acf_append_tcl_word(out, value, size);
    }
}

void append_option(std::string& out, const char* option, const char* value) {
    append_option(out, option, value, value ? std::strlen(value) : 0);
}

}  // namespace

void ACF_ASSIGNMENT::add_option_and_value_to_tcl_command(std::string* returned_tcl_command, const char* option_name,
                                                         const std::string* value) const {
    VX_ASSERT_TEXT(returned_tcl_command != nullptr, "returned_tcl_command != NULL");
    VX_ASSERT_TEXT(option_name != nullptr, "option_name != NULL");
    append_option(*returned_tcl_command, option_name, value ? value->data() : nullptr, value ? value->size() : 0);
}

void ACF_ASSIGNMENT::add_argument_to_tcl_command(std::string* returned_tcl_command,
                                                 ACF_ARGUMENT_TYPE_ENUM argument) const {
    VX_ASSERT_TEXT(returned_tcl_command != nullptr, "returned_tcl_command != NULL");
    const char* option = acf_get_argument_vsf_name(argument);
    // An argument without a settings-file name has no option to write, so the line is left as it
    // was.
    if (option == nullptr || *option == '\0') return;
    const char* value = get_argument_value(argument);
    std::string& out = *returned_tcl_command;
    if (acf_does_argument_require_value(argument)) {
        // The option is dropped together with its missing value. Written alone, it would make Tcl
        // code take the next word of the line as its value.
        if (value == nullptr || *value == '\0') return;
        out.append(" -");
        out.append(option);
        out.push_back(' ');
        acf_append_tcl_word(out, value, std::strlen(value));
    } else {
        out.append(" -");
        out.append(option);
    }
}

void ACF_ASSIGNMENT::get_variable_tcl_set_command(std::string* returned_tcl_command,
                                                  const char* implicit_entity) const {
    VX_ASSERT_TEXT(returned_tcl_command != nullptr, "returned_tcl_command != NULL");
    const ACF_ASSIGNMENT_IMPL& body = *m_impl;
    std::string& out = *returned_tcl_command;
    const char* command = get_variable_tcl_set_function();
    // Replaces what the caller's string held; the steps below append to it. Their order is the
    // word order of the finished line.
    out.assign(command ? command : "");

    if (takes_name_option(out.c_str())) {
        const char* user_name = acf_get_variable_user_name(body.variable);
        const char* name = user_name ? user_name : "";
        // A freeform assignment goes by its own keyword. The user name of the variable stands in
        // when the keyword is null or empty.
        if (is_freeform()) {
            const char* k = (body.keyword() && *body.keyword()) ? body.keyword() : name;
            if (*k) name = k;
        }
        out.append(" -name ");
        acf_append_tcl_word(out, name, std::strlen(name));
    }
    if (body.value) {
        // The canonical form is made on a copy, so writing the line leaves the stored value of
        // this const object unchanged.
        std::string value = body.value;
        convert_a_value_string_to_canonical_form(value);
        out.push_back(' ');
        acf_append_tcl_word(out, value.data(), value.size());
    }
    if (body.source) append_option(out, "-from", body.source);
    if (body.target) append_option(out, "-to", body.target);
    if (body.entity()) {
        const char* implicit = implicit_entity;
        // Null asks the storage for the top-level entity. A caller that passes "" instead, as the
        // CSV import does, gets -entity for every non-empty entity, since none compares equal to
        // "".
        if (implicit == nullptr) implicit = get_manager_storage()->get_top_level_entity_name().c_str();
        // The implicit entity is written too where the variable takes an
        // entity in this context and a reader gives a line without -entity
        // none: left out, the assignment would read back without entity.
        bool written = std::strcmp(body.entity(), implicit) != 0;
        // Example: for set_parameter with a target, acf_line_takes_top_level_entity returns true
        // and an entity equal to the implicit one is left out. Without a target it returns false,
        // and -entity is written if a file-category row accepts an entity in this context.
        if (!written) {
            const bool set_parameter = gen_stricmp(command ? command : "", "set_parameter") == 0;
            written = !acf_line_takes_top_level_entity(body.variable, set_parameter, body.source != nullptr,
                                                       body.target != nullptr, body.section_identifier() != nullptr) &&
                      acf_find_file_category_semantic_info(body.variable, body.source != nullptr,
                                                           body.target != nullptr, true, body.section_identifier(),
                                                           ACF_FILE_CATEGORY_ANY) != nullptr;
        }
        if (written) append_option(out, "-entity", body.entity());
    }
    // The arguments are written in two passes over the same list. Those with the edge-option trait
    // come here, before -section_id, and the rest after -comment. The passes test the same trait
    // with opposite sense, so an argument is handled in one of them.
    if (body.arguments())
        for (const auto& a : *body.arguments())
            if (acf_test_argument_trait_of(a.first, ACF_ARGUMENT_TRAIT_TYPE_EDGE_OPTION))
                add_argument_to_tcl_command(&out, a.first);
    if (body.section_identifier()) append_option(out, "-section_id", body.section_identifier());
    if (body.ignored) out.append(" -disable");
    if (body.removed) out.append(" -remove");
    if (body.comment) append_option(out, "-comment", body.comment);
    if (body.arguments())
        for (const auto& a : *body.arguments())
            if (!acf_test_argument_trait_of(a.first, ACF_ARGUMENT_TRAIT_TYPE_EDGE_OPTION))
                add_argument_to_tcl_command(&out, a.first);
}
