// The value of the ini switches dev_add_to_tech_mig_path and
// dev_add_to_vert_mig_path: "<source part> -> <target>, <target> ...".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "vx_export.h"

// True with the source (the first word before the first "->") and the
// target names (split at ',' and ' ') when the value has both; false, both
// empty, otherwise.
// The names of a catalogue name list (names separated by blanks; runs of
// blanks give no empty name), in order.
VX_EXPORT std::vector<std::string> dev_name_list_words(const char* text, std::size_t size);

VX_EXPORT bool dev_parse_migration_path_value(const std::string& value, std::string* source,
                                              std::vector<std::string>* targets);
