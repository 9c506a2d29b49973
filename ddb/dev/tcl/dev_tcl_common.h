// What the handlers of ::vornexa::device share: the texts of their messages,
// the checks of blank and "any" values, result helpers and the opening of
// every handler.
#pragma once

#include <string>
#include <vector>

#include "dev_catalogue_enums.h"
#include "dev_tcl_args_auto.h"

namespace dev_tcl {

extern const char* const MSG_FAMILY;
extern const char* const MSG_DEVICE;
extern const char* const MSG_PART;
extern const char* const MSG_FAMILY_VARIANT;
extern const char* const MSG_RESOURCE;
extern const char* const MSG_FAMILY_TRAIT;
extern const char* const MSG_DEVICE_TRAIT;
extern const char* const MSG_PART_TRAIT;
extern const char* const MSG_THREE_TOGETHER;
extern const char* const MSG_THREE_NONE;
extern const char* const MSG_EXCLUSIVE;
extern const char* const MSG_AT_LEAST;
extern const char* const MSG_ILLEGAL_VALUE;

// Replaces the result by the message (with the value in its %s); answers TCL_ERROR.
int fail(Tcl_Interp* interp, const char* message, const char* value);
int fail(Tcl_Interp* interp, const char* message);

// No character but space and tab.
bool is_blank(const char* text);
// "any" in any letter case.
bool is_any(const char* text);
// A whole word of decimal digits whose value is 1 to 999999999.
bool is_pin_count(const std::string& text);
const char* option_name(DEV_AUTO_ARGUMENT_ENUM option);

void append(Tcl_Interp* interp, const char* text);
void set_string(Tcl_Interp* interp, const std::string& text);
void set_int(Tcl_Interp* interp, int value);
// The text, or "" for a null pointer.
const char* user_string(const char* text);

// filter_part_list over a list reserved for every part; a filter that claims
// parts and returns none is an internal error.
bool filter_parts(std::vector<DEV_PART_ENUM>* parts, const std::string& family, const std::string& device,
                  const std::string& package, const std::string& pin_count, const std::string& speed,
                  bool exclude_not_listed, bool installed_only);

}  // namespace dev_tcl

// The part's default core voltage as its user string (operating conditions).
const char* dev_tcl_default_voltage_of(DEV_PART_ENUM part);

// The opening of every handler: parse the words through the command's object;
// a framework error or an answered help option ends the handler.
#define DEV_TCL_OPEN(command)                                                        \
    KTCL_ARGS args;                                                                  \
    bool help = false;                                                               \
    {                                                                                \
        const int rc = dev_tcl_process_arguments(args, command, &help, argc, argv); \
        if (rc != 0 || help) return rc;                                              \
    }
