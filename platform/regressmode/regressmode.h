// regressmode stand-in: the regression-test store, a table of values by
// section and key that a test harness fills and reads back.
#pragma once

#include <string>

// True with the value when the store holds the key in the section.
bool tst_get_value(const char* section, const char* key, std::string& value);
// Stores (or replaces) the value of the key in the section.
void tst_set_value(const char* section, const char* key, const char* value);

// ---- test functions --------------------------------------------------------
// Removes one key, or every key of every section.
void tst_clear_value(const char* section, const char* key);
void tst_clear_all();

// ---- regression-test mode ----------------------------------------------------
// Whether the suite runs in regression-test mode (off unless a harness set it).
bool tst_is_regtest_mode();
void tst_set_regtest_mode(bool on);
