// Library-internal helpers of the text tools (not exported).
#pragma once

#include "dev_utility.h"

// The pair parsing of dev_string_to_string_hash over any map: `clear` empties
// it, `set` stores one pair (a later key replaces the value).
bool dev_string_to_string_pairs(const DEV_STRING& text, void* context, void (*clear)(void* context),
                                void (*set)(void* context, const DEV_STRING& key, const DEV_STRING& value));
