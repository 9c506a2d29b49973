// Sequences of interpreter operations over the two Tcl packages, for a test
// and the fuzz target: each step creates a child interpreter (of the
// host or of a live child), deletes one, asks one for a package, calls a
// command in one, or makes the host interpreter anew. The host is a plain
// interpreter the framework does not know beforehand, as a stock tclsh's.
// A package require must succeed in every live interpreter, and after every
// step each live interpreter that holds a package must also hold its
// commands, and they must answer. Scripts are the runner's own; the input only picks the
// steps and their targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dbcm_tcl_args_auto.h"
#include "dev_tcl_args_auto.h"
#include "scriptbind.h"

namespace vxfuzz {

class INTERP_SEQUENCE {
public:
    INTERP_SEQUENCE() {
        static const bool registered = [] {
            Tcl_FindExecutable(nullptr);
            Tcl_StaticPackage(nullptr, "Scriptbind", Scriptbind_Init, nullptr);
            // The libraries declare these themselves when they load; naming
            // the entry points here makes the host load them.
            Tcl_StaticPackage(nullptr, "Ddb", Ddb_Init, nullptr);
            Tcl_StaticPackage(nullptr, "Bcm_device", Bcm_device_Init, nullptr);
            return true;
        }();
        (void)registered;
        make_host();
    }
    ~INTERP_SEQUENCE() { Tcl_DeleteInterp(m_host); }
    INTERP_SEQUENCE(const INTERP_SEQUENCE&) = delete;
    INTERP_SEQUENCE& operator=(const INTERP_SEQUENCE&) = delete;

    // Runs the steps the bytes give (two bytes a step); false when an
    // interpreter broke the rule above (the text says which and how).
    bool run(const uint8_t* data, size_t size, std::string* why) {
        for (size_t i = 0; i + 1 < size; i += 2) {
            if (!step(data[i] % 6, data[i + 1], why) || !check(why)) return false;
        }
        return true;
    }

    // The live children, each as its path from the host.
    const std::vector<std::string>& children() const { return m_children; }

private:
    void make_host() {
        m_host = Tcl_CreateInterp();
        m_children.clear();
        provide_index("");
    }

    // The package index of an interpreter ("" the host): the pkgIndex.tcl
    // route of a stock tclsh, over the static packages of this process.
    void provide_index(const std::string& path) {
        eval(path, "package ifneeded ::vornexa::device 1.0 {load {} Scriptbind; "
                   "::vornexa::scriptbind::load_package {} Ddb}");
        eval(path, "package ifneeded ::vornexa::dbcm 1.0 {load {} Scriptbind; "
                   "::vornexa::scriptbind::load_package {} Bcm_device}");
    }

    // Evaluates a script in the interpreter at the path; answers the code.
    int eval(const std::string& path, const std::string& script, std::string* result = nullptr) {
        Tcl_Obj* words[4] = {Tcl_NewStringObj("interp", -1), Tcl_NewStringObj("eval", -1),
                             Tcl_NewStringObj(path.c_str(), -1), Tcl_NewStringObj(script.c_str(), -1)};
        for (Tcl_Obj* w : words) Tcl_IncrRefCount(w);
        const int rc = Tcl_EvalObjv(m_host, 4, words, TCL_EVAL_GLOBAL);
        for (Tcl_Obj* w : words) Tcl_DecrRefCount(w);
        if (result) *result = Tcl_GetStringResult(m_host);
        Tcl_ResetResult(m_host);
        return rc;
    }

    // One of the live interpreters: the host ("") or a child.
    std::string pick(uint8_t arg) const {
        const size_t n = m_children.size() + 1;
        const size_t at = arg % n;
        return at == 0 ? std::string() : m_children[at - 1];
    }

    bool require(const std::string& path, const char* package, std::string* why) {
        std::string answer;
        if (eval(path, std::string("package require ") + package, &answer) == TCL_OK) return true;
        if (why) *why = "interpreter {" + path + "}: package require " + package + ": " + answer;
        return false;
    }

    bool step(int op, uint8_t arg, std::string* why) {
        const std::string path = pick(arg);
        switch (op) {
            case 0: {  // a new child of a live interpreter
                const std::string child = "c" + std::to_string(m_made++);
                std::string list;
                Tcl_Obj* parts = Tcl_NewListObj(0, nullptr);
                Tcl_IncrRefCount(parts);
                Tcl_ListObjAppendList(nullptr, parts, Tcl_NewStringObj(path.c_str(), -1));
                Tcl_ListObjAppendElement(nullptr, parts, Tcl_NewStringObj(child.c_str(), -1));
                list = Tcl_GetString(parts);
                Tcl_DecrRefCount(parts);
                if (eval("", "interp create " + list) != TCL_OK) return true;
                eval(list, "set auto_path {}");
                m_children.push_back(list);
                provide_index(list);
                break;
            }
            case 1: {  // a child deleted, with the children below it
                if (path.empty()) return true;
                eval("", "interp delete {" + path + "}");
                std::vector<std::string> left;
                for (const std::string& c : m_children)
                    if (c != path && c.compare(0, path.size() + 1, path + " ") != 0) left.push_back(c);
                m_children.swap(left);
                break;
            }
            case 2: return require(path, "::vornexa::device", why);
            case 3: return require(path, "::vornexa::dbcm", why);
            case 4:
                eval(path, "catch {::vornexa::device::enumerate_family_traits}; "
                           "catch {::vornexa::dbcm::exists bcm_device}");
                break;
            default:  // the host made anew: its children go with it
                Tcl_DeleteInterp(m_host);
                make_host();
                break;
        }
        return true;
    }

    bool check(std::string* why) {
        std::vector<std::string> all(1, std::string());
        all.insert(all.end(), m_children.begin(), m_children.end());
        for (const std::string& path : all) {
            for (const char* const* p : {DEVICE, DBCM}) {
                std::string present;
                if (eval(path, std::string("package present ") + p[0], &present) != TCL_OK) continue;
                std::string answer;
                if (eval(path, p[1], &answer) != TCL_OK) {
                    if (why) *why = "interpreter {" + path + "}: " + p[0] + " is present but " + p[1] + ": " + answer;
                    return false;
                }
            }
        }
        return true;
    }

    static constexpr const char* DEVICE[2] = {"::vornexa::device", "::vornexa::device::enumerate_family_traits"};
    static constexpr const char* DBCM[2] = {"::vornexa::dbcm", "::vornexa::dbcm::exists bcm_chip"};

    Tcl_Interp* m_host = nullptr;
    std::vector<std::string> m_children;
    unsigned m_made = 0;
};

}  // namespace vxfuzz
