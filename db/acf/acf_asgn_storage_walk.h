// Internal to settingstore: the selection of one file's entries from the
// file order, shared by select_file_entries and the settings-file writer,
// which emits each line as the pass meets it instead of collecting the
// entries first.
#pragma once

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "acf_asgn_storage.h"
#include "acf_assignment.h"
#include "acf_assignment_impl.h"
#include "acf_table.h"
#include "acf_table_auto_sys.h"
#include "filepaths.h"

// The two traits of a variable that the selection asks of every assignment,
// as bits: read from the catalogue once per variable.
constexpr unsigned k_not_copied = 1;      // ACF_VARIABLE_TRAIT_TYPE_DONT_COPY_TO_NEW_FILE_FORMAT
constexpr unsigned k_always_written = 2;  // ACF_VARIABLE_TRAIT_TYPE_ALWAYS_WRITE_TO_FILE
inline unsigned acf_file_selection_traits(ACF_VARIABLE_TYPE_ENUM variable) {
    const auto of = [](ACF_VARIABLE_TYPE_ENUM v) {
        return (acf_test_variable_trait_of(v, ACF_VARIABLE_TRAIT_TYPE_DONT_COPY_TO_NEW_FILE_FORMAT) ? k_not_copied : 0u) |
               (acf_test_variable_trait_of(v, ACF_VARIABLE_TRAIT_TYPE_ALWAYS_WRITE_TO_FILE) ? k_always_written : 0u);
    };
    static const std::vector<std::uint8_t> known = [&of] {
        std::vector<std::uint8_t> bits(ACF_VARIABLE_COUNT + 1);
        for (int v = 0; v <= ACF_VARIABLE_COUNT; ++v)
            bits[v] = static_cast<std::uint8_t>(of(static_cast<ACF_VARIABLE_TYPE_ENUM>(v)));
        return bits;
    }();
    const auto at = static_cast<std::size_t>(variable);
    return at < known.size() ? known[at] : of(variable);
}

// The entries of `file_name`: comment lines and assignments whose file it is
// (an assignment without a file of its own belongs to the revision's settings
// file), and with `take_unnamed` the comment lines of no file. A default
// assignment is left out unless its variable is always written, and so is a
// removed one (neither applies to a variable that is not copied to new files).
template <class TAKE>
ACF_ASGN_STORAGE::FILE_SELECTION ACF_ASGN_STORAGE::walk_file_entries(const char* file_name, bool take_unnamed,
                                                                     TAKE&& take, ACF_ASGN_CHANGE_RECORD* record) {
    FILE_SELECTION selection;
    // Entries of one file name the same text one after the other: the last
    // comparison is kept, so that each text is compared once in a row.
    const char* last_pointer = nullptr;
    std::string last_file;
    bool last_match = false;
    const char* wanted = file_name ? file_name : "";
    const char* revision_path = storage()->get_active_revision_path();
    if (revision_path == nullptr) revision_path = "";
    std::size_t passed = 0;
    // The list's nodes, entries and assignments lie apart in memory, each
    // found only through the one before: the pass asks for them ahead of
    // their use (the node three entries on, the entry two on, the assignment
    // of the next one), so that their loads overlap the work on this entry.
    const auto end = m_file_order.end();
    auto next = m_file_order.begin();
    auto second = next == end ? end : std::next(next);
    auto third = second == end ? end : std::next(second);
    if (next != end) __builtin_prefetch(*next);
    if (second != end) __builtin_prefetch(*second);
    for (auto at = m_file_order.begin(); at != end; ++at) {
        ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* entry = *at;
        next = second;
        second = third;
        if (third != end) {
            ++third;
            if (third != end) __builtin_prefetch(&*third);
        }
        if (second != end) __builtin_prefetch(*second);
        if (next != end) {
            if (const ACF_ASSIGNMENT* soon = (*next)->m_assignment) {
                __builtin_prefetch(soon);
                __builtin_prefetch(reinterpret_cast<const char*>(soon) + 64);
            }
        }
        ACF_ASSIGNMENT* a = entry->m_assignment;
        const ACF_ASSIGNMENT_IMPL* body = a ? a->m_impl : nullptr;
        const char* file;
        if (body != nullptr) {
            ++passed;
            if (record != nullptr && body->changed) record->changed.push_back(a);
            const char* own = body->file_name();
            file = own == nullptr || *own == '\0' ? revision_path : own;
        } else {
            file = entry->m_file_name;
        }
        if (file == nullptr || *file == '\0') {
            if (!take_unnamed) continue;
        } else {
            if (file != last_pointer && (last_pointer == nullptr || last_file != file)) {
                last_file = file;
                last_match = FIO_PATH::os_specific_comparison(file, wanted);
            }
            last_pointer = file;
            if (!last_match) continue;
        }
        if (body != nullptr) {
            if (body->changed) selection.own_changed = true;
            const unsigned traits = acf_file_selection_traits(body->variable);
            if ((traits & k_not_copied) == 0) {
                if (body->is_default && (traits & k_always_written) == 0) continue;
                if (body->removed) continue;
                if (body->changed) selection.changed = true;
            }
        }
        take(entry);
    }
    if (record != nullptr) {
        record->passed = passed;
        record->taken = true;
    }
    return selection;
}
