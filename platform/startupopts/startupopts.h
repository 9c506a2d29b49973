// startupopts stand-in: the ini file of switches.
//
// The file is `vornexa.ini` in the working directory, read once on first use:
// `key = value` lines, whole-line `#` comments (a later `#` belongs to the
// value), keys compared without regard to case. A missing key means off or
// the caller's default. The system reads no environment variables.
#pragma once

#include <cstdint>
#include <string>

// True when the key is set to an "on" value (on, true, yes, 1, or any other
// non-zero integer); false for an "off" value (off, false, no, 0); the default
// when the key is absent or its value is neither.
bool cfg_is_on(const char* key, bool default_value = false);

// The same, for switches kept in the user's own ini file; this stand-in has
// one file, so it is cfg_is_on.
bool cfg_user_ini_is_on(const char* key, bool default_value = false);

// A user switch named by its number, as the user-interface settings number
// them; ids outside the table answer the default. The table:
//   51  vx_user_no_settings_commit_on_unlock   (the user interface does not
//       write a revision's settings files when it releases the write lock)
bool cfg_user_ini_is_on(int id, bool default_value);

// The value of the key, or default_value when absent.
std::string cfg_get_value(const char* key, const char* default_value = "");

// True and the value in `out` when the key is present.
bool cfg_get_value(const char* key, std::string& out);

// The value as a decimal integer; default_value when absent or not an integer.
int cfg_get_int_value(const char* key, int default_value = 0);

// True when the key is present.
bool cfg_key_exists(const char* key);

// A number that changes whenever a value may have changed (the file read
// included): a caller that keeps a value it derived from the switches reads
// this first and derives again when it differs.
uint64_t cfg_generation();

// ---- test functions --------------------------------------------------------
// Set a key for this process (overrides the file).
void cfg_test_set_value(const char* key, const char* value);
// Remove a key set by cfg_test_set_value or read from the file.
void cfg_test_clear_value(const char* key);
// Forget every key, including what was read from the file, and do not read the
// file again.
void cfg_test_clear_all();
// Read the given file now in place of `vornexa.ini` (keys set before are dropped).
bool cfg_test_load_file(const char* path);
