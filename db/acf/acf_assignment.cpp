// The assignment object: its body, its texts (owned copies, or shared copies
// of the general string pool), flags, arguments and the queries and changes
// on them. The settings-file line is built in acf_assignment_tcl_command.cpp.
#include "acf_assignment.h"

#include <cstring>
#include <map>

#include "acf_argument_legality.h"
#include "acf_assignment_impl.h"
#include "acf_manager_storage.h"
#include "acf_maps.h"
#include "acf_msgs.h"
#include "acf_string_helpers.h"
#include "acf_string_pool.h"
#include "basicutil.h"
#include "diagpost.h"
#include "dstr_translator_functions_auto.h"
#include "filepaths.h"
#include "startupopts.h"

namespace {

// The setting is read on the first call and kept in a function-local static, so a later change of
// the configuration has no effect on assignments built afterwards.
bool use_string_pool() {
    static const bool on = cfg_is_on("ACF_ASSIGNMENT_USE_STRING_POOL", false);
    return on;
}

// present and non_empty differ for a text that is stored but empty: present accepts it, non_empty
// does not. Queries pick one on purpose, so swapping them changes the answer for such texts.
bool present(const char* s) { return s != nullptr; }
bool non_empty(const char* s) { return s != nullptr && *s != '\0'; }
const char* text_or_empty(const char* s) { return s ? s : ""; }
// Returns its argument unchanged; it marks the places where an absent text must stay null, as
// opposed to text_or_empty, which turns it into "".
const char* text_or_null(const char* s) { return s; }

// A node name as init stores it: absent when empty, one leading '|' dropped
// from a longer name.
const char* node_text(const char* text) {
    // The result is null or points into the given text, so it must be stored before that text goes
    // away.
    if (text == nullptr || *text == '\0') return nullptr;
    // "|top|u1" becomes "top|u1" and "||a" becomes "|a", while a lone "|" is kept, because
    // dropping it would leave an empty name.
    if (text[0] == '|' && text[1] != '\0') return text + 1;
    return text;
}

// The comment as it is kept: one leading ';', then the leading blanks and
// TABs, then one '%' and one blank after it go; trailing blanks, TABs and
// line ends go; a line break inside becomes a blank (a comment is one word
// of one line). Empty when nothing is left.
struct COMMENT_SPAN {
    // Points into the scanned text and is not terminated at size, so it must be used together with
    // size and while that text lives.
    const char* begin;
    std::size_t size;
    // Tells of line ends inside the span; those at its end have been cut off before.
    bool has_line_break;
};

// The text must not be null. For "; % note " the ';', the blank, the '%' and the next blank are
// skipped, then the trailing blank is cut, which leaves "note" with size 4.
COMMENT_SPAN comment_span(const char* text) {
    const char* p = text;
    // One ';' goes and no more: ";;x" is kept as ";x".
    if (*p == ';') ++p;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '%') {
        ++p;
        // A single blank belongs to the '%', so "%  x" keeps its second blank and yields " x".
        if (*p == ' ') ++p;
    }
    // Measured from the new start, so that the trimming below stops at p and a comment made of
    // nothing but markers and blanks ends with size 0 instead of running back over the skipped
    // prefix.
    const char* end = p + std::strlen(p);
    while (end > p && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r')) --end;
    const std::size_t size = static_cast<std::size_t>(end - p);
    // One scan for both line ends, without an early exit (comments are short).
    bool line_break = false;
    for (std::size_t i = 0; i < size; ++i) line_break |= (p[i] == '\n') | (p[i] == '\r');
    return {p, size, line_break};
}

// Stores the kept comment; false when nothing is left.
bool store_comment(ACF_ASSIGNMENT_IMPL& body, const char* text) {
    // The common case stores straight from the span, without a temporary string. On false the body
    // is untouched, so a caller that wants the old comment gone must clear it first, as
    // set_comment does.
    const COMMENT_SPAN span = comment_span(text);
    if (span.size == 0) return false;
    if (!span.has_line_break) {
        body.store(body.comment, span.begin, span.size);
        return true;
    }
    // The given text is const, so line ends are replaced in a copy. Each one becomes its own blank
    // and the length stays the same: "a\r\nb" is kept with two blanks between the letters.
    std::string kept(span.begin, span.size);
    for (char& c : kept)
        if (c == '\n' || c == '\r') c = ' ';
    body.store(body.comment, kept);
    return true;
}

// Neither text may be null; callers replace an absent one or test for it beforehand.
bool equal_text(const char* a, const char* b, bool exact) {
    return exact ? std::strcmp(a, b) == 0 : gen_stricmp(a, b) == 0;
}

}  // namespace

// Null tells the caller that assignments do not use the pool. It depends on the same setting as
// use_string_pool, and both must keep reading the same one, or bodies and callers would disagree
// on where texts live.
ACF_STRING_POOL* acf_get_assignment_string_pool() {
    static const bool on = cfg_is_on("ACF_ASSIGNMENT_USE_STRING_POOL", false);
    return on ? acf_get_general_string_pool() : nullptr;
}

// ---- construction --------------------------------------------------------------------------

ACF_ASSIGNMENT::ACF_ASSIGNMENT(ACF_MANAGER_STORAGE* storage, ACF_VARIABLE_TYPE_ENUM variable, const char* keyword,
                               const char* source, const char* target, const char* value, const char* comment,
                               bool ignored)
    : ACF_ASSIGNMENT(nullptr, storage, variable, keyword, source, target, value, comment, ignored) {}

// Passes a null room on, which makes build put the body on the heap. A caller that wants facade
// and body in one block uses the constructor with a room instead.
ACF_ASSIGNMENT::ACF_ASSIGNMENT(ACF_MANAGER_STORAGE* storage, ACF_VARIABLE_TYPE_ENUM variable,
                               const std::string* keyword, const std::string* source, const std::string* target,
                               const std::string* value, const std::string* comment, bool ignored)
    : ACF_ASSIGNMENT(nullptr, storage, variable, keyword, source, target, value, comment, ignored) {}

ACF_ASSIGNMENT::ACF_ASSIGNMENT(const ACF_ASSIGNMENT* asgn) : ACF_ASSIGNMENT(nullptr, asgn) {}

// m_impl holds the bare room, or null, until make_body runs inside build; nothing may read the
// body before that.
ACF_ASSIGNMENT::ACF_ASSIGNMENT(ACF_ASSIGNMENT_IMPL* room, ACF_MANAGER_STORAGE* storage,
                               ACF_VARIABLE_TYPE_ENUM variable, const char* keyword, const char* source,
                               const char* target, const char* value, const char* comment, bool ignored)
    : m_impl(room) {
    build(storage, variable, keyword, source, target, value, comment, ignored);
}

ACF_ASSIGNMENT::ACF_ASSIGNMENT(ACF_ASSIGNMENT_IMPL* room, ACF_MANAGER_STORAGE* storage,
                               ACF_VARIABLE_TYPE_ENUM variable, const std::string* keyword,
                               const std::string* source, const std::string* target, const std::string* value,
                               const std::string* comment, bool ignored)
    : m_impl(room) {
    // A null string pointer becomes a null text, so an absent argument stays distinct from an
    // empty one.
    build(storage, variable, keyword ? keyword->c_str() : nullptr, source ? source->c_str() : nullptr,
         target ? target->c_str() : nullptr, value ? value->c_str() : nullptr, comment ? comment->c_str() : nullptr,
         ignored);
}

// Copies field by field into a fresh body and does not go through build, so values and comments
// are taken as already normalized and are not converted a second time. The file name and the
// listed flag are not carried over.
ACF_ASSIGNMENT::ACF_ASSIGNMENT(ACF_ASSIGNMENT_IMPL* room, const ACF_ASSIGNMENT* asgn) : m_impl(room) {
    VX_ASSERT_TEXT(asgn != nullptr, "asgn != NULL");
    const ACF_ASSIGNMENT_IMPL& other = *asgn->m_impl;
    // The copy follows the original's way of keeping texts, not the current setting.
    make_body(other.pooled);
    // Bound after make_body, since that call replaces m_impl when there was no room.
    ACF_ASSIGNMENT_IMPL& body = *m_impl;
    body.storage = other.storage;
    body.removed = other.removed;
    body.ignored = other.ignored;
    body.is_default = other.is_default;
    // Unlike build, which ends with a clean flag, a copy of a changed assignment starts out as
    // changed.
    body.changed = other.changed;
    body.transient = other.transient;
    body.variable = other.variable;
    body.store(body.source, text_or_null(other.source));
    body.store(body.target, text_or_null(other.target));
    body.store(body.value, text_or_null(other.value));
    body.store_extra(&ACF_ASSIGNMENT_IMPL::EXTRAS::section_identifier, other.section_identifier());
    body.store_extra(&ACF_ASSIGNMENT_IMPL::EXTRAS::entity, other.entity());
    body.store(body.command, text_or_null(other.command));
    body.store(body.comment, text_or_null(other.comment));
    body.store_extra(&ACF_ASSIGNMENT_IMPL::EXTRAS::keyword, other.keyword());
    // The container is made only when the original has one, so a copy without arguments costs no
    // extra storage.
    if (other.arguments()) body.arguments_to_fill() = *other.arguments();
    body.family = other.family;
}

ACF_ASSIGNMENT::~ACF_ASSIGNMENT() { destroy_body(); }

// ---- one allocation for the facade and its body ----------------------------------------------

namespace {

// The facade's size rounded up to the body's alignment. With a facade of 12 bytes and an alignment
// of 8, (12 + 7) / 8 * 8 gives 16; a size that is already a multiple stays as it is.
constexpr std::size_t k_body_offset =
    (sizeof(ACF_ASSIGNMENT) + alignof(ACF_ASSIGNMENT_IMPL) - 1) / alignof(ACF_ASSIGNMENT_IMPL) * alignof(ACF_ASSIGNMENT_IMPL);
// A body and the text room behind it.
constexpr std::size_t k_body_size = sizeof(ACF_ASSIGNMENT_IMPL) + ACF_ASSIGNMENT_IMPL::ROOM;
// Stops the build when a new field in either class, or a larger ROOM, would make the block outgrow
// its limit.
static_assert(k_body_offset + k_body_size <= 120, "an assignment is one block of at most 120 bytes");

}  // namespace

// Raw memory with no object in it. The facade is to be constructed at its start, with room_in of
// the same block given as the room, so that the body lands behind it.
void* ACF_ASSIGNMENT::new_block() { return ::operator new(k_body_offset + k_body_size); }

// Pure address arithmetic: the result is meaningful only for a block of new_block's size, and no
// body exists there until make_body has run.
ACF_ASSIGNMENT_IMPL* ACF_ASSIGNMENT::room_in(void* block) {
    return reinterpret_cast<ACF_ASSIGNMENT_IMPL*>(static_cast<char*>(block) + k_body_offset);
}

// Frees the block's start. A body inside the block goes with it, as the destructor has already run
// destroy_body, which ends that body without freeing its memory.
void ACF_ASSIGNMENT::operator delete(void* p) { ::operator delete(p); }

// m_impl is the room (no body in it) or null (a body goes on the heap, with
// its text room).
void ACF_ASSIGNMENT::make_body(bool pooled) {
    // Both places offer k_body_size bytes, because the body keeps short texts in the room directly
    // behind itself; a heap block of just sizeof(ACF_ASSIGNMENT_IMPL) would be too small.
    void* block = m_impl != nullptr ? static_cast<void*>(m_impl) : ::operator new(k_body_size);
    m_impl = ACF_ASSIGNMENT_IMPL::make_in(block, pooled);
}

// Leaves m_impl the empty room, or null.
void ACF_ASSIGNMENT::destroy_body() {
    // Null after a heap body has been destroyed, which makes a second call harmless in that case.
    // A body in the block leaves m_impl set, so there the next step must be make_body or the end
    // of the object.
    if (m_impl == nullptr) return;
    m_impl->~ACF_ASSIGNMENT_IMPL();
    // The address alone tells where the body lives: at k_body_offset behind this object it is part
    // of the facade's own block and must not be freed separately.
    if (static_cast<void*>(m_impl) != reinterpret_cast<char*>(this) + k_body_offset) {
        ::operator delete(static_cast<void*>(m_impl));
        // Makes the next make_body allocate anew instead of building in freed memory.
        m_impl = nullptr;
    }
}

// Reuses the object for another assignment. The texts passed in must not come from this
// assignment's own getters, since the old body is gone before they are read.
void ACF_ASSIGNMENT::init(ACF_MANAGER_STORAGE* storage, ACF_VARIABLE_TYPE_ENUM variable, const char* keyword,
                          const char* source, const char* target, const char* value, const char* comment,
                          bool ignored) {
    VX_ASSERT_TEXT(storage != nullptr, "storage != NULL");
    // Has to come before build, which constructs a new body over whatever is there without ending
    // the old one.
    destroy_body();
    build(storage, variable, keyword, source, target, value, comment, ignored);
}

// Expects m_impl to be the bare room or null. The order matters: storage, variable, family and
// target are set before set_value, which looks up the variable's traits and may ask for the
// default value, and that lookup uses all four.
void ACF_ASSIGNMENT::build(ACF_MANAGER_STORAGE* storage, ACF_VARIABLE_TYPE_ENUM variable, const char* keyword,
                           const char* source, const char* target, const char* value, const char* comment,
                           bool ignored) {
    VX_ASSERT_TEXT(storage != nullptr, "storage != NULL");
    make_body(use_string_pool());
    ACF_ASSIGNMENT_IMPL& body = *m_impl;
    body.removed = body.ignored = body.is_default = body.changed = body.transient = 0;
    body.storage = storage;
    // Start value, kept until set_family_enum finds a known family name among the arguments.
    body.family = 58;
    body.ignored = ignored;
    body.variable = variable;
    body.store(body.source, node_text(source));
    body.store(body.target, node_text(target));
    // Taken over from the storage's mode at this moment; a later switch of that mode does not
    // reach assignments already built.
    body.transient = get_manager_storage()->get_transient_assignments_mode();
    // A null value leaves the field alone, while an empty one goes through set_value like any
    // other text.
    if (value != nullptr) set_value(value);
    // Other variables take their name from the catalogue, so a keyword given for them is dropped
    // here.
    if (keyword && *keyword && is_freeform()) body.store_extra(&ACF_ASSIGNMENT_IMPL::EXTRAS::keyword, keyword);
    if (comment && *comment) store_comment(body, comment);
    // set_value has just raised the flag; lowering it last makes a newly built assignment count as
    // unchanged.
    body.changed = 0;
}

// Asserts that a storage is set; the callers use the result without a test of their own.
ACF_MANAGER_STORAGE* ACF_ASSIGNMENT::get_manager_storage() const {
    VX_ASSERT_TEXT(m_impl->storage != nullptr, "storage != NULL");
    return m_impl->storage;
}

// ---- queries ---------------------------------------------------------------------------------

ACF_VARIABLE_TYPE_ENUM ACF_ASSIGNMENT::get_type() const { return m_impl->variable; }
bool ACF_ASSIGNMENT::is_removed() const { return m_impl->removed; }
bool ACF_ASSIGNMENT::is_ignored() const { return m_impl->ignored; }
bool ACF_ASSIGNMENT::is_default_value() const { return m_impl->is_default; }
bool ACF_ASSIGNMENT::has_changed() const { return m_impl->changed; }
// Works with present because node_text turns an empty node name into an absent one when the
// assignment is built.
bool ACF_ASSIGNMENT::is_global() const { return !present(m_impl->source) && !present(m_impl->target); }

// A variable of type NONE is freeform without asking the catalogue. build, is_legal and the choice
// of the legality check all depend on this answer.
bool ACF_ASSIGNMENT::is_freeform() const {
    return m_impl->variable == ACF_VARIABLE_TYPE_NONE ||
           acf_test_variable_trait_of(m_impl->variable, ACF_VARIABLE_TRAIT_TYPE_IS_FREEFORM);
}

// Three independent grounds: the flag set by the storage's mode or by set_transient, or either of
// the two arguments. Clearing the flag alone therefore may not make the assignment permanent.
bool ACF_ASSIGNMENT::is_transient() const {
    return m_impl->transient || does_argument_exist(ACF_ARGUMENT_TYPE_VNP) ||
           does_argument_exist(ACF_ARGUMENT_TYPE_SIP);
}

const char* ACF_ASSIGNMENT::get_source() const { return text_or_empty(m_impl->source); }
const char* ACF_ASSIGNMENT::get_target() const { return text_or_empty(m_impl->target); }
const char* ACF_ASSIGNMENT::get_comments() const { return text_or_empty(m_impl->comment); }
// Null when absent, unlike the source, target and comment getters above, which answer "". The
// entity name below behaves in the same way.
const char* ACF_ASSIGNMENT::get_section_identifier() const { return text_or_null(m_impl->section_identifier()); }
const char* ACF_ASSIGNMENT::get_entity_name() const { return text_or_null(m_impl->entity()); }

// A kept keyword wins over the catalogue's name; it is stored for freeform variables, which have
// no fixed name of their own.
const char* ACF_ASSIGNMENT::get_variable_string() const {
    if (non_empty(m_impl->keyword())) return m_impl->keyword();
    return acf_get_variable_user_name(m_impl->variable);
}

const char* ACF_ASSIGNMENT::get_variable_ui_name() const { return acf_get_variable_ui_name_string(m_impl->variable); }
const char* ACF_ASSIGNMENT::get_description() const { return acf_get_variable_desc(m_impl->variable); }

bool ACF_ASSIGNMENT::is_valid_for_family(DEV_FAMILY_ENUM family) const {
    return acf_variable_includes_family(m_impl->variable, family);
}

bool ACF_ASSIGNMENT::is_valid_for_ase_category(ASE_CATEGORY_ENUM category) const {
    return acf_variable_includes_ase_category(m_impl->variable, category);
}

bool ACF_ASSIGNMENT::test_trait_of(ACF_VARIABLE_TRAIT_TYPE_ENUM trait) const {
    return acf_test_variable_trait_of(m_impl->variable, trait);
}

ACF_FILE_CATEGORY_ENUM ACF_ASSIGNMENT::get_file_category() const { return acf_get_file_category(m_impl->variable); }

const char* ACF_ASSIGNMENT::get_variable_tcl_set_function() const {
    return acf_get_variable_tcl_set_function(m_impl->variable, is_global(), m_impl->variable == ACF_VARIABLE_TYPE_NONE);
}

bool ACF_ASSIGNMENT::is_argument_valid(ACF_ARGUMENT_TYPE_ENUM argument) const {
    return acf_is_argument_valid_for_variable(m_impl->variable, present(m_impl->section_identifier()),
                                              present(m_impl->entity()), argument);
}

bool ACF_ASSIGNMENT::test_section_type_of(ACF_CATEGORY_SECTION_TYPE_ENUM section_type) const {
    return acf_test_category_section_type(m_impl->variable, section_type, present(m_impl->source),
                                          present(m_impl->target), present(m_impl->entity()));
}

bool ACF_ASSIGNMENT::test_target_type_of(ACF_FILE_CATEGORY_TARGET_TYPE_ENUM target_type) const {
    return acf_test_file_category_target_type(m_impl->variable, target_type, present(m_impl->entity()),
                                              present(m_impl->section_identifier()));
}

// Here a stored but empty text counts as absent, whereas the section and target type tests above
// count it as present.
bool ACF_ASSIGNMENT::test_category_trait_of(ACF_CATEGORY_TRAIT_TYPE_ENUM trait) const {
    return acf_test_category_trait_of(m_impl->variable, trait, non_empty(m_impl->source), non_empty(m_impl->target),
                                      non_empty(m_impl->entity()), non_empty(m_impl->section_identifier()));
}

DEV_FAMILY_ENUM ACF_ASSIGNMENT::get_family_enum() const { return static_cast<DEV_FAMILY_ENUM>(m_impl->family); }

const char* ACF_ASSIGNMENT::get_actual_value() const { return text_or_empty(m_impl->value); }

// An ignored assignment answers with the default value unless the caller asks for the actual one.
const char* ACF_ASSIGNMENT::get_value(bool actual) const {
    if (m_impl->ignored && !actual) return get_default_value();
    if (!non_empty(m_impl->value)) return "";
    // Only a file-valued variable with the resolve trait costs a file search; a file that is not
    // found falls through to the stored text.
    if (acf_get_value_type(m_impl->variable) == ACF_VALUE_TYPE_FILE &&
        acf_test_variable_trait_of(m_impl->variable, ACF_VARIABLE_TRAIT_TYPE_RESOLVE_FILENAME)) {
        const FIO_PATH found = gen_find_file(m_impl->value);
        if (!found.fullpath().empty()) {
            // The found path is a local object, so its text is kept in the body to let the
            // returned pointer outlive this call. The next resolving call overwrites it, and
            // earlier pointers should not be used after that.
            std::string& kept = m_impl->resolved_path();
            kept = found.fullpath();
            return kept.c_str();
        }
    }
    return m_impl->value;
}

// Same rule for ignored assignments as get_value, but with no file search, so a file value comes
// back as it was stored.
const char* ACF_ASSIGNMENT::get_unmodified_value(bool actual) const {
    if (m_impl->ignored && !actual) return get_default_value();
    return text_or_empty(m_impl->value);
}

const char* ACF_ASSIGNMENT::get_default_value() const {
    // With a target the answer is empty and the storage is not asked.
    if (non_empty(m_impl->target)) return "";
    const char* value = get_manager_storage()->get_assignment_default_value(
        m_impl->variable, text_or_null(m_impl->section_identifier()), present(m_impl->entity()),
        static_cast<DEV_FAMILY_ENUM>(m_impl->family));
    return value ? value : "";
}

const char* ACF_ASSIGNMENT::get_acf_file_name() const {
    // The active revision's path is looked up on every call, so an assignment without a file name
    // of its own follows a change of revision.
    if (non_empty(m_impl->file_name())) return m_impl->file_name();
    const char* path = get_manager_storage()->get_active_revision_path();
    return path ? path : "";
}

// clear_arguments leaves an empty container behind, so its existence alone proves nothing.
bool ACF_ASSIGNMENT::does_any_arguments_exist() const { return m_impl->arguments() && !m_impl->arguments()->empty(); }

bool ACF_ASSIGNMENT::does_argument_exist(ACF_ARGUMENT_TYPE_ENUM argument) const {
    return m_impl->arguments() && m_impl->arguments()->count(argument) != 0;
}

// Null means that the argument is not carried; "" means that it is carried without a value. The
// text belongs to the assignment and ends when the argument is removed.
const char* ACF_ASSIGNMENT::get_argument_value(ACF_ARGUMENT_TYPE_ENUM argument) const {
    if (!m_impl->arguments()) return nullptr;
    auto it = m_impl->arguments()->find(argument);
    return it == m_impl->arguments()->end() ? nullptr : it->second.c_str();
}

// Appends to the caller's list and does not empty it first.
void ACF_ASSIGNMENT::get_arguments(std::vector<ACF_ARGUMENT_TYPE_ENUM>* arguments) const {
    VX_ASSERT_TEXT(arguments != nullptr, "arguments != NULL");
    if (!m_impl->arguments()) return;
    for (const auto& a : *m_impl->arguments()) arguments->push_back(a.first);
}

// Describes the assignment by its stored texts: the value is the raw one, without the default that
// get_value gives for an ignored assignment and without a file search. remove relies on this to
// name the assignment to the storage.
void ACF_ASSIGNMENT::fill_in_input_parameter(ACF_MGR_INPUT_PARAMETERS* input_params) const {
    VX_ASSERT_TEXT(input_params != nullptr, "input_params != NULL");
    // Drops what the caller's object held before, in particular arguments, which are added one by
    // one below.
    input_params->reset();
    input_params->set_variable_type(m_impl->variable);
    input_params->set_variable_string(get_variable_string());
    input_params->set_value_string(text_or_empty(m_impl->value));
    input_params->set_from(text_or_empty(m_impl->source));
    input_params->set_to(text_or_empty(m_impl->target));
    input_params->set_entity_name(text_or_null(m_impl->entity()));
    input_params->set_section_identifier(text_or_null(m_impl->section_identifier()));
    input_params->set_comments(text_or_empty(m_impl->comment));
    input_params->set_is_ignored(m_impl->ignored);
    if (m_impl->arguments())
        for (const auto& a : *m_impl->arguments()) input_params->add_argument(a.first, a.second.c_str());
}

// Fills its own parameters, passing absent texts as null and leaving out comment and arguments, so
// those play no part in the verdict.
ACF_ASSIGNMENT::ERROR_STATUS ACF_ASSIGNMENT::is_legal() const {
    ACF_MGR_INPUT_PARAMETERS params;
    params.set_variable_type(m_impl->variable);
    if (is_freeform() && present(m_impl->keyword())) params.set_variable_string(m_impl->keyword());
    params.set_value_string(text_or_null(m_impl->value));
    params.set_from(text_or_null(m_impl->source));
    params.set_to(text_or_null(m_impl->target));
    params.set_entity_name(text_or_null(m_impl->entity()));
    params.set_section_identifier(text_or_null(m_impl->section_identifier()));
    ACF_MANAGER_STORAGE* storage = get_manager_storage();
    bool legal;
    // Freeform is tested first, because a freeform assignment may have nodes or none and would
    // otherwise be judged as an instance or a global one.
    if (is_freeform())
        legal = storage->is_legal_freeform_assignment(&params);
    else if (is_global())
        legal = storage->is_legal_global_assignment(&params);
    else
        legal = storage->is_legal_instance_assignment(&params);
    if (legal) return LEGAL;
    // The reason is the storage's last error, so it has to be read right after the failed check,
    // before another storage call can replace it.
    switch (storage->get_last_error_status()) {
        // Both section errors are reported as one status; errors without a case of their own
        // become OTHER_ERROR.
        case ACF_REVISION_MANAGER::ILLEGAL_SECTION_NAME:
        case ACF_REVISION_MANAGER::ILLEGAL_SECTION_ID: return ILLEGAL_SECTION;
        case ACF_REVISION_MANAGER::ILLEGAL_VARIABLE: return ILLEGAL_VARIABLE;
        case ACF_REVISION_MANAGER::ILLEGAL_TARGET_NAME: return ILLEGAL_TARGET;
        case ACF_REVISION_MANAGER::ILLEGAL_VALUE: return ILLEGAL_VALUE;
        case ACF_REVISION_MANAGER::DUPLICATE_FOUND: return DUPLICATE;
        default: return OTHER_ERROR;
    }
}

// The caller's string is emptied even when the answer is false.
bool ACF_ASSIGNMENT::get_variable_original_tcl_command_from_file(std::string* returned_tcl_command) const {
    VX_ASSERT_TEXT(returned_tcl_command != nullptr, "returned_tcl_command != NULL");
    returned_tcl_command->clear();
    if (!present(m_impl->command)) return false;
    *returned_tcl_command = m_impl->command;
    return true;
}

// ---- public changes -----------------------------------------------------------------------------

void ACF_ASSIGNMENT::set_transient(bool transient) { m_impl->transient = transient; }

// Returns whether the flag really switched; setting the same state again neither marks a change
// nor tells the storage.
bool ACF_ASSIGNMENT::set_ignore_status(bool ignored) {
    if (static_cast<bool>(m_impl->ignored) == ignored) return false;
    m_impl->ignored = ignored;
    m_impl->changed = 1;
    note_filing_change();
    return true;
}

// Tells the storage that something it files this assignment by may have changed. Setters call it
// after the new state is in place, so that the storage sees the new state; an assignment that is
// not listed is skipped.
void ACF_ASSIGNMENT::note_filing_change() {
    if (m_impl->listed && m_impl->storage != nullptr) m_impl->storage->listed_assignment_changed(this);
}

bool ACF_ASSIGNMENT::add_argument(ACF_ARGUMENT_TYPE_ENUM argument, const char* text) {
    // Old spellings are converted first, so that the legality check and the stored text both see
    // the current form.
    text = acf_convert_old_argument_value(argument, text);
    if (!acf_is_argument_legal(argument, text, m_impl->variable, present(m_impl->section_identifier()),
                               present(m_impl->entity())))
        return false;
    // Reached after the legality check, so a refused argument does not create a container.
    ACF_ASSIGNMENT_IMPL::ARGUMENTS& carried = m_impl->arguments_to_fill();
    auto it = carried.find(argument);
    if (it == carried.end()) {
        carried.emplace(argument, text ? text : "");
        m_impl->changed = 1;
        return true;
    }
    // An argument already carried keeps its text. Without a required value its presence is enough
    // and the call succeeds; otherwise the call succeeds for an equal text and returns false for a
    // different one, so a new value needs remove_argument first.
    if (!acf_does_argument_require_value(argument)) {
        m_impl->changed = 1;
        return true;
    }
    const bool exact = acf_test_argument_trait_of(argument, ACF_ARGUMENT_TRAIT_TYPE_CASE_SENSITIVE);
    if (!equal_text(it->second.c_str(), text ? text : "", exact)) return false;
    m_impl->changed = 1;
    return true;
}

// With a text, the argument goes only if its value matches, ignoring case; a null or empty text
// removes it whatever its value is.
bool ACF_ASSIGNMENT::remove_argument(ACF_ARGUMENT_TYPE_ENUM argument, const char* text) {
    if (!m_impl->arguments()) return false;
    auto it = m_impl->arguments()->find(argument);
    if (it == m_impl->arguments()->end()) return false;
    if (text && *text && gen_stricmp(text, it->second.c_str()) != 0) return false;
    m_impl->arguments()->erase(it);
    m_impl->changed = 1;
    return true;
}

void ACF_ASSIGNMENT::clear_arguments() {
    if (m_impl->arguments()) m_impl->arguments()->clear();
    m_impl->changed = 1;
}

// Does not touch the body itself: the storage gets a description of this assignment and carries
// out the removal. With no project open nothing happens.
void ACF_ASSIGNMENT::remove() {
    ACF_MANAGER_STORAGE* storage = get_manager_storage();
    if (!storage->is_project_open()) return;
    ACF_MGR_INPUT_PARAMETERS params;
    fill_in_input_parameter(&params);
    storage->remove_assignment(&params);
}

bool ACF_ASSIGNMENT::remove_assignment() {
    // Read before remove, which may change the flag. The result tells whether the assignment was
    // live before the call, not whether the storage removed it.
    const bool was_live = !m_impl->removed;
    remove();
    return was_live;
}

// ---- private changes ------------------------------------------------------------------------------

void ACF_ASSIGNMENT::convert_a_value_string_to_canonical_form(std::string& value) const {
    // Times and frequencies have a canonical form of their own and skip the upper-casing below.
    const ACF_VALUE_TYPE_ENUM type = acf_get_value_type(m_impl->variable);
    if (type == ACF_VALUE_TYPE_TIME || type == ACF_VALUE_TYPE_FREQUENCY) {
        acf_convert_time_value_to_canonical_form(value);
        return;
    }
    if (!acf_test_variable_trait_of(m_impl->variable, ACF_VARIABLE_TRAIT_TYPE_CASE_SENSITIVE)) gen_toupper(value);
}

// Null from the conversion means that the value has no newer name, and the text then stays as it
// is.
bool ACF_ASSIGNMENT::replace_value_string_if_rename_is_required(std::string& value) const {
    const char* renamed = acf_convert_old_value_to_new(m_impl->variable, value.c_str(), static_cast<DEV_FAMILY_ENUM>(58));
    if (renamed == nullptr) return false;
    value = renamed;
    return true;
}

// Changes the text only when the variable is an enumeration, the value counts as a debug value and
// a non-empty default exists. With a target get_default_value answers "", so the value is kept
// there.
bool ACF_ASSIGNMENT::replace_value_string_with_default_if_debug(std::string& value) const {
    if (acf_get_value_type(m_impl->variable) != ACF_VALUE_TYPE_ENUMERATION) return false;
    if (!acf_is_value_debug(m_impl->variable, acf_string_to_enum_type(value.c_str()))) return false;
    const char* fallback = get_default_value();
    if (fallback == nullptr || *fallback == '\0') return false;
    value = fallback;
    return true;
}

bool ACF_ASSIGNMENT::set_value(const char* text) {
    ACF_ASSIGNMENT_IMPL& body = *m_impl;
    if (text != nullptr && present(body.value)) {
        // Equality follows the variable: "on" over a stored "ON" is no change unless the variable
        // is case-sensitive. On false neither the flag nor the storage is touched.
        const bool exact = acf_test_variable_trait_of(body.variable, ACF_VARIABLE_TRAIT_TYPE_CASE_SENSITIVE);
        if (equal_text(text, body.value, exact)) return false;
    }
    // Most values are no time and no old name: they are stored as given, or
    // upper-cased unless the variable is case-sensitive (renames are found
    // ignoring case, so the upper-cased text is no old name either).
    const ACF_VALUE_TYPE_ENUM type = acf_get_value_type(body.variable);
    if (text != nullptr && type != ACF_VALUE_TYPE_TIME && type != ACF_VALUE_TYPE_FREQUENCY &&
        acf_convert_old_value_to_new(body.variable, text, static_cast<DEV_FAMILY_ENUM>(58)) == nullptr) {
        // Measured first, then scanned without a test for the end, so that
        // the scan goes many characters a step.
        const std::size_t size = std::strlen(text);
        bool lower = false;
        // One unsigned comparison covers both ends of the range: 'c' - 'a' is 2 and passes, while
        // 'C' - 'a' is -30, which becomes 226 as an unsigned char and fails.
        for (std::size_t i = 0; i < size; ++i) lower |= static_cast<unsigned char>(text[i] - 'a') < 26;
        // The trait is looked up only when a lower-case letter was found; digits and upper-case
        // text are stored as they are either way.
        if (lower && !acf_test_variable_trait_of(body.variable, ACF_VARIABLE_TRAIT_TYPE_CASE_SENSITIVE))
            body.store_upper(body.value, text, size);
        else
            body.store(body.value, text, size);
        body.changed = 1;
        note_filing_change();
        return true;
    }
    // The slow path, for times, frequencies, renamed values and a null text, which is treated as
    // empty.
    std::string s = text ? text : "";
    convert_a_value_string_to_canonical_form(s);
    if (replace_value_string_if_rename_is_required(s)) {
        // The new name of a renamed value is stored in canonical form too.
        convert_a_value_string_to_canonical_form(s);
        if (replace_value_string_with_default_if_debug(s))
            acf_post_and_delete_message(
                acf_new_msg_wacf_debug_value_changed_to_default(acf_get_variable_user_name(body.variable), s.c_str()),
                nullptr);
    }
    body.store(body.value, s);
    body.changed = 1;
    // Comes after the store, so the storage files the assignment by its new value.
    note_filing_change();
    return true;
}

// The old comment is dropped before the new one is looked at. Given ";" with a comment "a" in
// place, "a" is cleared, the change is marked, and nothing is stored because no text is left.
void ACF_ASSIGNMENT::set_comment(const char* text) {
    ACF_ASSIGNMENT_IMPL& body = *m_impl;
    if (present(body.comment)) {
        body.clear(body.comment);
        body.changed = 1;
    }
    if (text == nullptr || *text == '\0') return;
    if (store_comment(body, text)) body.changed = 1;
}

bool ACF_ASSIGNMENT::set_section_identifier(const char* text) {
    ACF_ASSIGNMENT_IMPL& body = *m_impl;
    const bool assignment_takes_section_id = acf_test_file_category_target_type(
        body.variable, static_cast<ACF_FILE_CATEGORY_TARGET_TYPE_ENUM>(6), false, false);
    // A variable that takes no section returns false and stores nothing; the assertion states that
    // it must not have had an identifier before either.
    if (!assignment_takes_section_id) {
        VX_ASSERT_TEXT(assignment_takes_section_id || m_impl->section_identifier() == nullptr,
                       "assignment_takes_section_id || m_impl->get_section_identifier() == NULL");
        return false;
    }
    return set_entity_name_or_identifier(false, text);
}

bool ACF_ASSIGNMENT::set_entity_name(const char* text) {
    return set_entity_name_or_identifier(true, text);
}

bool ACF_ASSIGNMENT::set_entity_name_or_identifier(bool entity, const char* text) {
    // A member pointer selects the field, so that both names share the same comparison, storing
    // and notification.
    const ACF_ASSIGNMENT_IMPL::EXTRA_TEXT member =
        entity ? &ACF_ASSIGNMENT_IMPL::EXTRAS::entity : &ACF_ASSIGNMENT_IMPL::EXTRAS::section_identifier;
    const char* field = m_impl->extra(member);
    // The comparison is exact, so a name that differs only in case counts as a new one.
    if (present(field) && text != nullptr && std::strcmp(field, text) == 0) return false;
    m_impl->store_extra(member, (text && *text) ? text : nullptr);
    m_impl->changed = 1;
    note_filing_change();
    return true;
}

// Without an identifier there is nothing to do, and neither the flag nor the storage is touched.
void ACF_ASSIGNMENT::clear_section_identifier() {
    if (!present(m_impl->section_identifier())) return;
    m_impl->clear_extra(&ACF_ASSIGNMENT_IMPL::EXTRAS::section_identifier);
    m_impl->changed = 1;
    note_filing_change();
}

// Empty or null texts leave the present identifier and entity alone, but the assignment is marked
// as changed and the storage told in any case.
void ACF_ASSIGNMENT::set_old_section_info(const char* section_identifier, const char* file_path, bool take_entity) {
    m_impl->changed = 1;
    if (section_identifier && *section_identifier) m_impl->store_extra(&ACF_ASSIGNMENT_IMPL::EXTRAS::section_identifier, section_identifier);
    // The entity is named after the base of the file's path, and only when the caller asks for it.
    if (take_entity && file_path && *file_path) m_impl->store_extra(&ACF_ASSIGNMENT_IMPL::EXTRAS::entity, FIO_PATH(file_path).base().c_str());
    note_filing_change();
}

void ACF_ASSIGNMENT::set_acf_file_name(const char* text) {
    if (text == nullptr || *text == '\0') return;
    // Cleared before the text is read, so the text must not be the pointer that get_acf_file_name
    // returned for a file name kept here.
    m_impl->clear_extra(&ACF_ASSIGNMENT_IMPL::EXTRAS::file_name);
    // The active revision's own path is not stored. The field stays absent, and get_acf_file_name
    // then supplies the path, which saves a copy per assignment.
    if (!acf_os_based_compare(text, get_manager_storage()->get_active_revision_path()))
        m_impl->store_extra(&ACF_ASSIGNMENT_IMPL::EXTRAS::file_name, text);
}

const char* ACF_ASSIGNMENT::get_original_tcl_command_text() const {
    return present(m_impl->command) ? m_impl->command : nullptr;
}

// Keeps the command beside the assignment without marking a change; a null or empty text just
// drops the old one.
void ACF_ASSIGNMENT::set_variable_original_tcl_command_from_file(const char* text) {
    m_impl->clear(m_impl->command);
    if (text && *text) m_impl->store(m_impl->command, text);
}

// True also when there is nothing to take over: the variable does not accept the argument, or it
// is not carried. False means that the argument names no known family, and the family then stays
// as it was.
bool ACF_ASSIGNMENT::set_family_enum() {
    if (!acf_is_argument_valid_for_variable(m_impl->variable, present(m_impl->section_identifier()),
                                            present(m_impl->entity()), ACF_ARGUMENT_TYPE_FAMILY))
        return true;
    const char* text = get_argument_value(ACF_ARGUMENT_TYPE_FAMILY);
    if (text == nullptr) return true;
    if (!dstr_exists_dev_family_enum_by_string(text)) return false;
    m_impl->family = static_cast<std::uint16_t>(dstr_get_dev_family_enum_by_string(text));
    return true;
}

// Sets the flag directly, which also lets a caller lower it again after the other setters have
// raised it.
void ACF_ASSIGNMENT::set_changed_status(bool changed) { m_impl->changed = changed; }

// Switching the flag marks a change, while repeating the present state does not. The storage is
// not notified from here.
void ACF_ASSIGNMENT::set_remove_status(bool removed) {
    if (static_cast<bool>(m_impl->removed) == removed) return;
    m_impl->removed = removed;
    m_impl->changed = 1;
}

// Returns whether the flag switched, so a caller can tell a real change from a repeated one.
bool ACF_ASSIGNMENT::set_default_status(bool is_default) {
    if (static_cast<bool>(m_impl->is_default) == is_default) return false;
    m_impl->is_default = is_default;
    m_impl->changed = 1;
    return true;
}
