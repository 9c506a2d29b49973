// The settings store's line reader as the oracle of a settings-file line:
// the record it gives for an assignment's line must hold the texts the
// assignment holds, as Tcl reads them back. Shared by the round-trip test
// and the write-then-read fuzz target.
#pragma once

#include <string>

#include "acf_assignment.h"
#include "acf_manager_reader.h"
#include "acf_tcl_as_read.h"
#include "acf_test_storage.h"

namespace acftest {

// The record the line reader must give for the assignment's line: the
// texts the assignment holds, as Tcl reads them back. An entity equal to the
// top-level entity is left out of the line, unless `top_level_written`: the
// writer keeps it where a reader would not give a line without it the
// top-level entity (whether it reads back is the entity-context tests' job).
inline std::string expected_record(const ACF_ASSIGNMENT* a, const std::string& top_level_entity,
                                   bool top_level_written = false) {
    using acftest::as_read;
    std::string out = "kw=" + as_read(a->get_variable_string());
    if (*a->get_source()) out += " from=" + as_read(a->get_source());
    if (*a->get_target()) out += " to=" + as_read(a->get_target());
    out += std::string(" val=") + as_read(ACF_ASSIGNMENT_TEST_ACCESS::get_actual_value(a));
    if (a->get_entity_name() && (top_level_written || top_level_entity != a->get_entity_name()))
        out += " ent=" + as_read(a->get_entity_name());
    if (a->get_section_identifier()) out += " sec=" + as_read(a->get_section_identifier());
    if (*a->get_comments()) out += " cmt=" + as_read(a->get_comments());
    for (ACF_ARGUMENT_TYPE_ENUM type :
         {ACF_ARGUMENT_TYPE_HDL_VERSION, ACF_ARGUMENT_TYPE_CREATED_BY, ACF_ARGUMENT_TYPE_LIBRARY}) {
        const char* value = a->get_argument_value(type);
        if (value && *value) out += " arg" + std::to_string(type) + ":" + as_read(value);
    }
    return out;
}

// Whether `got` is the record of the assignment's line, with the top-level
// entity left out or written.
inline bool is_expected_record(const ACF_ASSIGNMENT* a, const std::string& top_level_entity, const std::string& got) {
    return got == expected_record(a, top_level_entity) ||
           (a->get_entity_name() && top_level_entity == a->get_entity_name() &&
            got == expected_record(a, top_level_entity, true));
}

// The fields of an assignment line's record, in the order of expected_record.
inline std::string record_text(const ACF_MGR_ASGN_LINE* line) {
    using LINE = ACF_MGR_ASGN_LINE;
    if (line->unparsed || line->not_assignment) return "not an assignment: " + line->raw();
    static const char* const names[] = {"inc", "kw", "from", "to", "val", "ent", "sec", "cmt"};
    std::string out;
    for (int f = LINE::KEYWORD; f < LINE::FIELD_COUNT; ++f)
        if (line->has(static_cast<LINE::FIELD>(f)))
            out += std::string(out.empty() ? "" : " ") + names[f] + "=" + line->get(static_cast<LINE::FIELD>(f));
    for (const ACF_MGR_ARGUMENT_INFO& a : line->arguments()) out += " arg" + std::to_string(a.type) + ":" + a.value;
    return out;
}

}  // namespace acftest
