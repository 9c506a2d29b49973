// What the FDI reader and writer ask of the die: the device's basic data, its
// speed grade, and the routing graph's names of routing elements. Each
// missing link is an internal error.
#pragma once

#include <string>

#include "dstr_enum_translators.h"
#include "dstr_translator.h"

class DEV_BASIC_INFO;
class DEV_BASIC_INFO_BODY;
class DYGR_DIE_INFO;
class DYGR_ROUTE_INFO_BODY;

// The basic data of the die's device; null when the die, its device or the
// basic data is missing.
const DEV_BASIC_INFO* dygr_fdi_basic_info(const DYGR_DIE_INFO* die);
// The device's speed grade, which must be a real grade.
DEV_SPEED_ENUM dygr_fdi_speed_grade(const DEV_BASIC_INFO_BODY* body);
// The body of the die's routing graph.
const DYGR_ROUTE_INFO_BODY* dygr_fdi_route_body(const DYGR_DIE_INFO* die);
// The type of the last routing-element name resolved and its "<type>:" prefix,
// so that a run of names of one type reads only their indexes.
struct DYGR_FDI_NAME_RUN {
    std::string prefix;
    DEV_ELEMENT_ENUM type = DEV_ELEMENT_INVALID;
};
// The gid of a routing-element name of the die's graph; DEV_ILLEGAL_GLOBAL_ID
// for a name that names no routing element.
unsigned dygr_fdi_gid_of(const DYGR_DIE_INFO* die, const std::string& name, DYGR_FDI_NAME_RUN* run);
std::string dygr_fdi_name_of(const DYGR_ROUTE_INFO_BODY* routes, unsigned gid);
// The number of routing elements of a type in the die's routing graph.
unsigned dygr_fdi_num_element(const DYGR_DIE_INFO* die, DEV_ELEMENT_ENUM type);
