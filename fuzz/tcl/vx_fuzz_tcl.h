// The harness of the Tcl package fuzz targets: one host interpreter whose
// stdout is discarded, and an input turned into one command call. The first
// byte picks the command among the package's, the rest is split into words
// at blanks and line feeds (empty words kept). The words go to the command
// through Tcl_EvalObjv, so no Tcl script is ever parsed or run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scriptbind.h"

namespace vxfuzz {

// The framework's interpreter, made once, with stdout going to /dev/null.
inline Tcl_Interp* tcl_host(const char* load_script) {
    static Tcl_Interp* interp = nullptr;
    if (interp != nullptr) return interp;
    interp = ktcl_create_interpreter();
    if (interp == nullptr) return nullptr;
    if (Tcl_Channel null_out = Tcl_OpenFileChannel(interp, "/dev/null", "w", 0)) {
        Tcl_RegisterChannel(nullptr, null_out);
        Tcl_SetStdChannel(null_out, TCL_STDOUT);
    }
    if (Tcl_EvalEx(interp, load_script, -1, TCL_EVAL_GLOBAL) != TCL_OK) __builtin_trap();
    return interp;
}

// Runs the command that the input names; answers its completion code.
inline int tcl_call(Tcl_Interp* interp, const char* name_space, const std::vector<std::string>& commands,
                    const uint8_t* data, size_t size) {
    if (interp == nullptr || size == 0 || commands.empty()) return TCL_OK;
    std::vector<Tcl_Obj*> words;
    words.push_back(Tcl_NewStringObj((std::string(name_space) + "::" + commands[data[0] % commands.size()]).c_str(), -1));
    std::string word;
    for (size_t i = 1; i <= size; ++i) {
        if (i == size || data[i] == ' ' || data[i] == '\n') {
            if (i > 1) words.push_back(Tcl_NewStringObj(word.data(), static_cast<int>(word.size())));
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    for (Tcl_Obj* w : words) Tcl_IncrRefCount(w);
    const int rc = Tcl_EvalObjv(interp, static_cast<int>(words.size()), words.data(), TCL_EVAL_GLOBAL);
    for (Tcl_Obj* w : words) Tcl_DecrRefCount(w);
    Tcl_ResetResult(interp);
    return rc;
}

}  // namespace vxfuzz
