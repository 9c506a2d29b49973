// The Tcl round trip of a settings-file line, shared by the test and the
// fuzz target: a freeform assignment is given texts for every word of its
// line, the line is evaluated by a Tcl 8.6 interpreter in which the set
// commands only record their words, and each recorded word must be the text
// the assignment holds (a TAB read as four blanks, another control
// character as a blank), with nothing else run.
#pragma once

#include <tcl.h>

#include <string>
#include <vector>

#include "acf_assignment.h"
#include "acf_round_trip_texts.h"
#include "acf_tcl_as_read.h"
#include "acf_test_storage.h"

namespace acftest {

class TCL_RECORDER {
public:
    TCL_RECORDER() : m_interp(Tcl_CreateInterp()) {
        const char* setup =
            "proc ::record {command args} { lappend ::calls [linsert $args 0 $command] }\n"
            "foreach c {set_global_assignment set_instance_assignment set_parameter set_location_assignment "
            "set_hps_location_assignment} { interp alias {} $c {} ::record $c }\n";
        Tcl_Eval(m_interp, setup);
    }
    ~TCL_RECORDER() { Tcl_DeleteInterp(m_interp); }
    TCL_RECORDER(const TCL_RECORDER&) = delete;
    TCL_RECORDER& operator=(const TCL_RECORDER&) = delete;

    // Evaluates the line; the words of the one command it ran, or false with
    // the reason.
    bool run(const std::string& line, std::vector<std::string>* words, std::string* why) {
        words->clear();
        Tcl_UnsetVar(m_interp, "::hit", TCL_GLOBAL_ONLY);
        Tcl_SetVar(m_interp, "::calls", "", TCL_GLOBAL_ONLY);
        if (Tcl_EvalEx(m_interp, line.c_str(), static_cast<int>(line.size()), TCL_EVAL_GLOBAL) != TCL_OK) {
            *why = std::string("Tcl error: ") + Tcl_GetStringResult(m_interp);
            return false;
        }
        if (Tcl_GetVar(m_interp, "::hit", TCL_GLOBAL_ONLY) != nullptr) {
            *why = "a bracket ran as a command";
            return false;
        }
        Tcl_Obj* calls = Tcl_GetVar2Ex(m_interp, "::calls", nullptr, TCL_GLOBAL_ONLY);
        int count = 0;
        Tcl_Obj** call = nullptr;
        if (!calls || Tcl_ListObjGetElements(m_interp, calls, &count, &call) != TCL_OK || count != 1) {
            *why = "the line ran " + std::to_string(count) + " commands";
            return false;
        }
        int n = 0;
        Tcl_Obj** items = nullptr;
        Tcl_ListObjGetElements(m_interp, call[0], &n, &items);
        for (int i = 0; i < n; ++i) {
            int size = 0;
            const char* s = Tcl_GetStringFromObj(items[i], &size);
            words->emplace_back(s, static_cast<std::size_t>(size));
        }
        return true;
    }

private:
    Tcl_Interp* m_interp;
};

// The words a freeform assignment's line must give, from what it holds; an
// entity equal to the top-level entity is left out unless
// `top_level_written` (the writer keeps it where a line without it would not
// read back with the top-level entity).
inline std::vector<std::string> expected_words(const ACF_ASSIGNMENT* a, const std::string& top_level_entity,
                                               bool top_level_written = false) {
    std::vector<std::string> w;
    w.push_back(a->get_variable_tcl_set_function());
    w.push_back("-name");
    w.push_back(as_read(a->get_variable_string()));
    w.push_back(as_read(ACF_ASSIGNMENT_TEST_ACCESS::get_actual_value(a)));
    auto option = [&w](const char* name, const char* text) {
        if (text == nullptr) return;
        w.push_back(name);
        w.push_back(as_read(text));
    };
    if (*a->get_source()) option("-from", a->get_source());
    if (*a->get_target()) option("-to", a->get_target());
    if (a->get_entity_name() && (top_level_written || top_level_entity != a->get_entity_name()))
        option("-entity", a->get_entity_name());
    option("-section_id", a->get_section_identifier());
    if (*a->get_comments()) option("-comment", a->get_comments());
    const char* hdl = a->get_argument_value(ACF_ARGUMENT_TYPE_HDL_VERSION);
    const char* tag = a->get_argument_value(ACF_ARGUMENT_TYPE_CREATED_BY);
    const char* library = a->get_argument_value(ACF_ARGUMENT_TYPE_LIBRARY);
    if (hdl && *hdl) option("-hdl_version", hdl);
    if (tag && *tag) option("-tag", tag);
    if (library && *library) option("-library", library);
    return w;
}

// Builds the assignment of the texts over the storage, evaluates its line
// and compares; false with the line and the reason when they differ.
inline bool round_trip(ACF_TEST_STORAGE& storage, TCL_RECORDER& tcl, const ROUND_TRIP_TEXTS& t, std::string* why) {
    ACF_ASSIGNMENT* a = make_round_trip_assignment(storage, t);
    if (a == nullptr) return true;
    std::string line;
    a->get_variable_tcl_set_command(&line, nullptr);
    if (line.find_first_of("\r\n") != std::string::npos) {
        *why = "the line breaks: " + line;
        return false;
    }
    std::vector<std::string> words;
    if (!tcl.run(line, &words, why)) {
        *why += " in: " + line;
        return false;
    }
    const bool top_level = a->get_entity_name() && storage.top_level_entity == a->get_entity_name();
    const std::vector<std::string> want = expected_words(a, storage.top_level_entity);
    if (words != want && !(top_level && words == expected_words(a, storage.top_level_entity, true))) {
        *why = "words differ in: " + line;
        for (std::size_t i = 0; i < std::max(words.size(), want.size()); ++i) {
            const std::string got = i < words.size() ? words[i] : "(none)";
            const std::string exp = i < want.size() ? want[i] : "(none)";
            if (got != exp) {
                *why += "\n  word " + std::to_string(i) + ": got [" + got + "] want [" + exp + "]";
                break;
            }
        }
        return false;
    }
    return true;
}

}  // namespace acftest
