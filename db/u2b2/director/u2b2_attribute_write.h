// The guarded write of a translator's symbol setting: a setting is written
// once; writing the value it holds again is nothing, another value is the
// internal error "<kind> attribute <path>__<attribute> was set to two
// different values:\n<old>\nthen\n<new>" (the instance's path joined by
// "__", with its top-level part when asked).
#ifndef U2B2_ATTRIBUTE_WRITE_H
#define U2B2_ATTRIBUTE_WRITE_H

#include "dbcm_instance.h"

// Writes `value` unless `attribute` is set; a held value differing from it
// is the error above when `check`, else it stays.
void u2b2_set_symbol_once(DBCM_INSTANCE& instance, const BCM_SYMBOL& attribute, const BCM_SYMBOL& value,
                          const char* kind, bool path_with_top, bool check = true);

#endif
