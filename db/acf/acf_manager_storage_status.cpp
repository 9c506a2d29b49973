// The revision storage's status codes turned into settings messages.
#include <cstring>
#include <string>

#include "acf_family_info.h"
#include "acf_family_selection.h"
#include "acf_maps.h"
#include "acf_manager_storage_real.h"
#include "acf_msgs.h"
#include "acf_table.h"
#include "diagpost.h"
#include "dstr_translator.h"
#include "scriptbind.h"

namespace {

using STATUS = ACF_REVISION_MANAGER::ERROR_STATUS;

// An empty string counts as absent, so a blank name gets the plain message instead of one quoting
// nothing.
bool non_empty(const char* t) { return t != nullptr && *t != '\0'; }
// Building or assigning a std::string from a null pointer is undefined, so lookups that may yield
// null pass through here first.
const char* or_empty(const char* t) { return t ? t : ""; }

MSG_LOCATION location_of(const char* file, int line) {
    return MSG_LOCATION(file, MSG_TEXT_LOCATION_SCHEMA(file, line < 0 ? 1 : line, -1));
}

// The error and warning factories return different pointer types, which a conditional expression
// cannot mix; casting both to MSG_POST* gives it one type. The factories come in uncalled, so just
// the chosen message is created and none is left over to free.
template <class E, class W>
MSG_POST* pick(bool error_flag, E* (*e)(), W* (*w)()) {
    return error_flag ? static_cast<MSG_POST*>(e()) : static_cast<MSG_POST*>(w());
}
// T is deduced from both factories and from the arguments, and all three must agree exactly. A
// std::string does not match a const char* parameter: pass c_str(). A factory pair whose parameter
// types differ cannot go through here.
template <class E, class W, class... T>
MSG_POST* pick(bool error_flag, E* (*e)(T...), W* (*w)(T...), T... args) {
    return error_flag ? static_cast<MSG_POST*>(e(args...)) : static_cast<MSG_POST*>(w(args...));
}

}  // namespace

// Rebuilds the Tcl command that would make this assignment and hangs it under the message as a
// sub-message. The return value is the whole command, not the cut echo, so that post_storage_error
// can compare it with the text its caller supplied; it is empty when no command could be built,
// and then nothing is attached.
std::string ACF_MANAGER_STORAGE_REAL::attach_assignment_info(MSG_BASE* message,
                                                             const ACF_MGR_INPUT_PARAMETERS* input_parameters,
                                                             const char* file_name, int line) {
    VX_ASSERT_TEXT(input_parameters != nullptr, "input_params != NULL");
    VX_ASSERT_TEXT(message != nullptr, "orig_msg != NULL");
    std::string command;
    // The command builder takes a non-const pointer, so it gets a copy and the caller's parameters
    // stay untouched.
    ACF_MGR_INPUT_PARAMETERS copy(*input_parameters);
    get_acf_revision_manager()->get_tcl_set_command(&copy, command);
    if (!command.empty()) {
        MSG_I* sub = acf_new_msg_iacf_acf_assignment_info(ktcl_echo_text(command).c_str());
        if (sub != nullptr && file_name != nullptr) sub->set_location(location_of(file_name, line));
        message->add_sub_message(sub);
    }
    return command;
}

// Chooses a message for the status, adds the assignment's command and a hint about the value, and
// hands it to post_or_keep. Callers should go on with the returned status, not the one they passed
// in: a missing Tcl file and an enum value listed for its variable come back as NO_ERROR_STATUS.
// The parameters p may be null except for GLOBAL_ASSIGNMENT_IN_INCLUDE_FILE. The error_flag
// chooses between error and warning where a status has both forms; elsewhere it has no effect.
STATUS ACF_MANAGER_STORAGE_REAL::post_storage_error(STATUS status, const char* file_name, int line,
                                                    const ACF_MGR_INPUT_PARAMETERS* p, const char* text,
                                                    const char* command_text, bool error_flag) {
    // With posting off the status goes back unchanged, so the softening to NO_ERROR_STATUS further
    // down does not happen either. A device and family conflict is the exception: it is still
    // reported when the manager's flag 1 is set.
    if (!post_messages()) {
        if (status != ACF_REVISION_MANAGER::DEVICE_FAMILY_CONFLICT ||
            !get_acf_revision_manager()->get_bool_data(static_cast<ACF_REVISION_MANAGER::BOOL_DATA>(1)))
            return status;
    }
    std::string keyword;
    bool has_keyword = false;
    if (p != nullptr) {
        // The variable string, when given, wins over the name looked up from the type. The flag is
        // kept apart from the text because a type without a user name still counts as a keyword,
        // with empty text.
        if (p->get_variable_string() != nullptr) {
            keyword = p->get_variable_string();
            has_keyword = true;
        } else if (p->get_variable_type() != ACF_VARIABLE_TYPE_NONE) {
            keyword = or_empty(acf_get_variable_user_name(p->get_variable_type()));
            has_keyword = true;
        }
    }
    // The words of the assignment are echoed cut to a readable length (a
    // settings line may be megabytes long); the checks use them whole.
    const auto shown = [](const char* t) { return t ? ktcl_echo_text(t) : std::string(); };
    // These strings are named locals because name, target, source and value below point into them;
    // they have to live until the message has been created.
    const std::string shown_name = ktcl_echo_text(keyword);
    const std::string shown_text = shown(text);
    const std::string shown_target = shown(p ? p->get_to() : nullptr);
    const std::string shown_source = shown(p ? p->get_from() : nullptr);
    const std::string shown_value = shown(p ? p->get_value_string() : nullptr);
    const std::string shown_entity = shown(p ? p->get_entity_name() : nullptr);
    const std::string shown_section_id = shown(p ? p->get_section_identifier() : nullptr);
    const char* name = shown_name.c_str();
    const char* file = or_empty(file_name);
    const char* txt = or_empty(text);
    STATUS result = status;
    MSG_POST* msg = nullptr;
    MSG_I* value_sub = nullptr;
    // Null is kept for a missing target or source instead of being turned into an empty string.
    const char* target = p && p->get_to() ? shown_target.c_str() : nullptr;
    const char* source = p && p->get_from() ? shown_source.c_str() : nullptr;
    // Two forms of the value are kept: value_in is whole and serves the enum lookup, value is the
    // cut echo that goes into messages. Looking up the cut form could miss a long name.
    const char* value_in = p ? p->get_value_string() : nullptr;
    const char* value = value_in ? shown_value.c_str() : nullptr;

    // A status without a case leaves msg null and is returned without any message.
    switch (status) {
        case ACF_REVISION_MANAGER::OUTPUT_FILE_IS_READ_ONLY: msg = acf_new_msg_wacf_output_file_is_read_only(file); break;
        case ACF_REVISION_MANAGER::PROJECT_FILE_DOES_NOT_EXIST:
            msg = acf_new_msg_wacf_project_file_does_not_exist(file);
            break;
        case ACF_REVISION_MANAGER::INCLUDE_FILE_MISSING:
            msg = pick(error_flag, acf_new_msg_eacf_include_file_missing, acf_new_msg_wacf_include_file_missing, txt);
            break;
        case ACF_REVISION_MANAGER::UNABLE_TO_OPEN_OUTPUT_FILE:
            msg = acf_new_msg_wacf_unable_to_open_output_file(file);
            break;
        case ACF_REVISION_MANAGER::ILLEGAL_SECTION_NAME:
            // The text argument carries the section name here, and the echoed form of it is shown.
            msg = non_empty(text) ? pick(error_flag, acf_new_msg_eacf_illegal_section_name_with_name,
                                         acf_new_msg_wacf_illegal_section_name_with_name, shown_text.c_str())
                                  : pick(error_flag, acf_new_msg_eacf_illegal_section_name,
                                         acf_new_msg_wacf_illegal_section_name);
            break;
        case ACF_REVISION_MANAGER::ILLEGAL_VARIABLE:
            msg = has_keyword ? pick(error_flag, acf_new_msg_eacf_illegal_variable_with_name,
                                     acf_new_msg_wacf_illegal_variable_with_name, name)
                              : pick(error_flag, acf_new_msg_eacf_illegal_variable, acf_new_msg_wacf_illegal_variable);
            break;
        case ACF_REVISION_MANAGER::ILLEGAL_FREEFORM_VARIABLE:
            msg = has_keyword ? pick(error_flag, acf_new_msg_eacf_illegal_freeform_variable_with_name,
                                     acf_new_msg_wacf_illegal_freeform_variable_with_name, name)
                              : pick(error_flag, acf_new_msg_eacf_illegal_freeform_variable,
                                     acf_new_msg_wacf_illegal_freeform_variable);
            break;
        case ACF_REVISION_MANAGER::ILLEGAL_ENTITY_NAME:
            msg = (p && non_empty(p->get_entity_name()))
                      ? pick(error_flag, acf_new_msg_eacf_illegal_entity_name_with_name,
                             acf_new_msg_wacf_illegal_entity_name_with_name, shown_entity.c_str())
                      : pick(error_flag, acf_new_msg_eacf_illegal_entity_name, acf_new_msg_wacf_illegal_entity_name);
            break;
        case ACF_REVISION_MANAGER::ILLEGAL_SECTION_ID:
            msg = (p && non_empty(p->get_section_identifier()))
                      ? pick(error_flag, acf_new_msg_eacf_illegal_section_id_with_name,
                             acf_new_msg_wacf_illegal_section_id_with_name, shown_section_id.c_str())
                      : pick(error_flag, acf_new_msg_eacf_illegal_section_id, acf_new_msg_wacf_illegal_section_id);
            break;
        case ACF_REVISION_MANAGER::ILLEGAL_TARGET_NAME:
            // The most detailed form that the data allows is used: target and variable, then
            // target alone, then neither. A target without a keyword therefore gets the second
            // form. The source names below follow the same order.
            if (non_empty(target) && has_keyword)
                msg = pick(error_flag, acf_new_msg_eacf_illegal_target_name_with_name_and_variable,
                           acf_new_msg_wacf_illegal_target_name_with_name_and_variable, target, name);
            else if (non_empty(target))
                msg = pick(error_flag, acf_new_msg_eacf_illegal_target_name_with_name,
                           acf_new_msg_wacf_illegal_target_name_with_name, target);
            else
                msg = pick(error_flag, acf_new_msg_eacf_illegal_target_name, acf_new_msg_wacf_illegal_target_name);
            break;
        case ACF_REVISION_MANAGER::ILLEGAL_SOURCE_NAME:
            if (non_empty(source) && has_keyword)
                msg = pick(error_flag, acf_new_msg_eacf_illegal_source_name_with_name_and_variable,
                           acf_new_msg_wacf_illegal_source_name_with_name_and_variable, source, name);
            else if (non_empty(source))
                msg = pick(error_flag, acf_new_msg_eacf_illegal_source_name_with_name,
                           acf_new_msg_wacf_illegal_source_name_with_name, source);
            else
                msg = pick(error_flag, acf_new_msg_eacf_illegal_source_name, acf_new_msg_wacf_illegal_source_name);
            break;
        // The braces give the case its own scope; without them the later case labels would jump
        // over initialized locals, which C++ rejects.
        case ACF_REVISION_MANAGER::ILLEGAL_VALUE: {
            bool flag = error_flag;
            if (p != nullptr && non_empty(value)) {
                const ACF_VARIABLE_TYPE_ENUM variable = p->get_variable_type();
                const int vt = acf_get_value_type(variable);
                // A value that is listed for the variable although it was refused is softened: the
                // message becomes a warning and the caller gets NO_ERROR_STATUS. The hint with the
                // accepted values is still attached.
                if (vt == 6 && acf_is_enum_value_listed_for_variable(variable, acf_string_to_enum_type(value_in))) {
                    flag = false;
                    result = ACF_REVISION_MANAGER::NO_ERROR_STATUS;
                }
                // The hint depends on the value type: 1 is explained as a boolean, 4 as an
                // integer, 5 as a double and 6 as one of a list. Other types get no hint.
                if (vt == 1) {
                    value_sub = acf_new_msg_iacf_value_must_be_bool(value);
                } else if (vt == 4) {
                    int lo = 0, hi = 0;
                    // The bounds may arrive in either order and are sorted for display: lo 10 and
                    // hi 2 are shown as 2 and 10.
                    if (acf_get_integer_range_for_variable(variable, lo, hi, static_cast<DEV_FAMILY_ENUM>(58)))
                        value_sub = acf_new_msg_iacf_value_must_be_int_with_range(value, lo < hi ? lo : hi,
                                                                                  lo < hi ? hi : lo);
                    else
                        value_sub = acf_new_msg_iacf_value_must_be_int(value);
                } else if (vt == 5) {
                    value_sub = acf_new_msg_iacf_value_must_be_double(value);
                } else if (vt == 6) {
                    // Builds a quoted, comma-separated list for the current family: ON and AUTO
                    // become "ON", "AUTO". The separator is added before each entry but the first.
                    std::string listed;
                    for (ACF_ENUM_VALUE_ENUM v : acf_get_variable_enum_value_types(variable, false, m_family)) {
                        if (!listed.empty()) listed += ", ";
                        listed += "\"";
                        listed += or_empty(acf_enum_type_to_user_string(v));
                        listed += "\"";
                    }
                    value_sub = acf_new_msg_iacf_value_must_be_enum(value, listed.c_str());
                }
            }
            // A known value takes precedence over the line number, which appears in the text just
            // when there is no value to quote. A line of 0 or -1 then falls through to the plain
            // form.
            if (non_empty(value) && has_keyword)
                msg = pick(flag, acf_new_msg_eacf_illegal_value_with_name_and_variable,
                           acf_new_msg_wacf_illegal_value_with_name_and_variable, value, name);
            else if (non_empty(value))
                msg = flag ? static_cast<MSG_POST*>(acf_new_msg_eacf_illegal_value_with_name(value))
                           : static_cast<MSG_POST*>(acf_new_msg_wacf_illegal_value_with_name(value));
            else if (line > 0)
                msg = pick(flag, acf_new_msg_eacf_illegal_value_with_line_number,
                           acf_new_msg_wacf_illegal_value_with_line_number, line);
            else
                msg = pick(flag, acf_new_msg_eacf_illegal_value, acf_new_msg_wacf_illegal_value);
            break;
        }
        case ACF_REVISION_MANAGER::DUPLICATE_FOUND:
            msg = has_keyword ? static_cast<MSG_POST*>(acf_new_msg_wacf_duplicate_found_with_name(name))
                              : static_cast<MSG_POST*>(acf_new_msg_wacf_duplicate_found());
            break;
        case ACF_REVISION_MANAGER::ILLEGAL_ARGUMENT: msg = acf_new_msg_wacf_illegal_argument(); break;
        case ACF_REVISION_MANAGER::UNKNOWN_FILE_EXTENSION: msg = acf_new_msg_wacf_unknown_file_extension(file); break;
        case ACF_REVISION_MANAGER::ERROR_IN_SETTINGS_FILE:
            // Posted at once, without location, sub-messages or deferral.
            acf_post_and_delete_message(acf_new_msg_eacf_error_in_settings_file_no_open_project(), nullptr);
            // Returning here skips the common tail, so the parameters and command_text are not
            // shown. Nothing leaks, as value_sub is still null in this case.
            return result;
        case ACF_REVISION_MANAGER::TCL_SCRIPT_ERROR:
        case ACF_REVISION_MANAGER::TCL_SCRIPT_NOT_READABLE: msg = acf_new_msg_eacf_tcl_error_info(txt); break;
        case ACF_REVISION_MANAGER::MISSING_TCL_FILE:
            msg = acf_new_msg_wacf_missing_tcl_file(txt);
            // A missing script is reported, but the caller sees success and can carry on.
            result = ACF_REVISION_MANAGER::NO_ERROR_STATUS;
            break;
        case ACF_REVISION_MANAGER::TCL_SCRIPT_INFINITE_RECURSION: msg = acf_new_msg_eacf_tcl_infinite_recursion(txt); break;
        case ACF_REVISION_MANAGER::INVALID_FAMILY: msg = acf_new_msg_eacf_invalid_family(txt); break;
        case ACF_REVISION_MANAGER::INVALID_PART: msg = acf_new_msg_eacf_part_not_valid(txt); break;
        case ACF_REVISION_MANAGER::DEVICE_FAMILY_CONFLICT: {
            std::string part_name, family_name;
            // Both bounds are exclusive. After reset_storage the part is DEV_PART_GENERIC, so both
            // names stay empty and the message relies on txt.
            if (m_part > DEV_PART_INVALID && m_part < DEV_PART_GENERIC) {
                part_name = or_empty(dstr_get_user_string(m_part));
                const DEV_FAMILY_ENUM f = acf_family_of_part(m_part);
                // Families outside 1 to 57 get no name; the part name is still shown.
                if (f >= 1 && f <= 57) family_name = or_empty(dstr_get_user_string(f));
            }
            msg = acf_new_msg_wacf_dev_fam_conflict(part_name.c_str(), family_name.c_str(), txt);
            break;
        }
        case ACF_REVISION_MANAGER::INVALID_FAMILY_OPTION: msg = acf_new_msg_eacf_invalid_family_option(); break;
        // The limit is passed as text for the message; changing it here changes no check.
        case ACF_REVISION_MANAGER::FILE_NAME_TOO_LONG: msg = acf_new_msg_eacf_file_name_too_long(txt, "260"); break;
        case ACF_REVISION_MANAGER::GLOBAL_ASSIGNMENT_IN_INCLUDE_FILE:
            // The variable's name is read from p without a null test, so this status must come
            // with parameters.
            VX_ASSERT_TEXT(p != nullptr, "input_parameters != NULL");
            msg = acf_new_msg_eacf_global_assignment_in_include_file(
                or_empty(acf_get_variable_user_name(p->get_variable_type())));
            break;
        case ACF_REVISION_MANAGER::UNKNOWN_ERROR:
            // A caller without a line, such as settings_file_opens with its -1, gets the form that
            // names just the file.
            if (line > 0)
                msg = pick(error_flag, acf_new_msg_eacf_unknown_error_with_line_number,
                           acf_new_msg_wacf_unknown_error_with_line_number, file, line);
            else
                msg = pick(error_flag, acf_new_msg_eacf_unknown_error, acf_new_msg_wacf_unknown_error, file);
            break;
        default: break;
    }
    // No message has taken over value_sub at this point, so it is freed here.
    if (msg == nullptr) {
        delete value_sub;
        return result;
    }
    std::string command = command_text ? command_text : "";
    if (p != nullptr) {
        const std::string generated = attach_assignment_info(msg, p, file_name, line);
        // When the caller's command equals the generated one, it is dropped so the same command is
        // not listed twice. Both are compared whole, since two long commands could look alike once
        // cut.
        if (!command.empty() && command == generated) command.clear();
    }
    // What is left is a command that differs from the generated one, or one that came without
    // parameters. It follows the generated command among the sub-messages.
    if (!command.empty()) {
        MSG_I* sub = acf_new_msg_iacf_acf_assignment_info(ktcl_echo_text(command).c_str());
        if (sub != nullptr && file_name != nullptr) sub->set_location(location_of(file_name, line));
        msg->add_sub_message(sub);
    }
    // The value hint goes last, after the commands it explains.
    if (value_sub != nullptr) msg->add_sub_message(value_sub);
    // The main message gets the same location as its command sub-messages; without a file name
    // none of them is given one.
    if (file_name != nullptr) msg->set_location(location_of(file_name, line));
    // The message is handed over here and not touched afterwards; anything to be attached must be
    // added before this call.
    post_or_keep(msg);
    return result;
}
