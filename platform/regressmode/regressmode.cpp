/*
 * Keeps a process-wide table of strings under section and key pairs, plus a separate
 * regression-test flag that clearing the table leaves unchanged.
 */
#include "regressmode.h"

#include <map>
#include <utility>

namespace {
using KEY = std::pair<std::string, std::string>;

std::map<KEY, std::string>& store() {
    static std::map<KEY, std::string> s_store;
    return s_store;
}

// A null section or key becomes "", so null and empty name the same entry.
KEY make_key(const char* section, const char* key) {
    return KEY(section ? section : "", key ? key : "");
}
}  // namespace

bool tst_get_value(const char* section, const char* key, std::string& value) {
    auto it = store().find(make_key(section, key));
    // On a miss the caller's value is left untouched, so a default set beforehand survives.
    if (it == store().end()) return false;
    value = it->second;
    return true;
}

void tst_set_value(const char* section, const char* key, const char* value) {
    store()[make_key(section, key)] = value ? value : "";
}

void tst_clear_value(const char* section, const char* key) { store().erase(make_key(section, key)); }

void tst_clear_all() { store().clear(); }

namespace {
bool s_regtest_mode = false;
}  // namespace

bool tst_is_regtest_mode() { return s_regtest_mode; }

void tst_set_regtest_mode(bool on) { s_regtest_mode = on; }
