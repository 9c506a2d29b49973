#include "startupopts.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

#include "filepaths.h"

namespace {

std::string lower(const std::string& s) {
    std::string r(s);
    std::transform(r.begin(), r.end(), r.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return r;
}

std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

struct Store {
    std::mutex mutex;
    bool loaded = false;
    // Raised by every change of the values (the file read included), under
    // the mutex; readers compare it without the lock.
    std::atomic<uint64_t> generation{1};
    std::map<std::string, std::string> values;  // keys lower-cased

    void parse_file(const char* path) {
        // A regular file only: a FIFO or a device would block or never end.
        if (!fio_read_refusal(FIO_PATH(path)).empty()) return;
        std::ifstream in(path, std::ios::binary);
        if (!in) return;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string t = trim(line);
            if (t.empty() || t[0] == '#') continue;
            std::size_t eq = t.find('=');
            if (eq == std::string::npos) continue;
            std::string key = lower(trim(t.substr(0, eq)));
            if (key.empty()) continue;
            values[key] = trim(t.substr(eq + 1));
        }
    }

    void ensure_loaded() {
        if (loaded) return;
        loaded = true;
        parse_file("vornexa.ini");
        generation.fetch_add(1, std::memory_order_release);
    }

    bool get(const char* key, std::string& out) {
        if (!key) return false;
        std::lock_guard<std::mutex> lock(mutex);
        ensure_loaded();
        auto it = values.find(lower(key));
        if (it == values.end()) return false;
        out = it->second;
        return true;
    }
};

// Never destroyed: the exit handlers of libraries loaded before the first
// lookup still read switches after this one's would have run.
Store& store() {
    static Store* s = new Store();
    return *s;
}

}  // namespace

bool cfg_get_value(const char* key, std::string& out) { return store().get(key, out); }

uint64_t cfg_generation() { return store().generation.load(std::memory_order_acquire); }

std::string cfg_get_value(const char* key, const char* default_value) {
    std::string v;
    if (store().get(key, v)) return v;
    return default_value ? default_value : "";
}

bool cfg_key_exists(const char* key) {
    std::string v;
    return store().get(key, v);
}

bool cfg_is_on(const char* key, bool default_value) {
    std::string v;
    if (!store().get(key, v)) return default_value;
    std::string l = lower(v);
    if (l == "on" || l == "true" || l == "yes") return true;
    if (l == "off" || l == "false" || l == "no") return false;
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(l.c_str(), &end, 10);
    if (!l.empty() && end && *end == '\0' && errno == 0) return n != 0;
    return default_value;
}

bool cfg_user_ini_is_on(const char* key, bool default_value) { return cfg_is_on(key, default_value); }

int cfg_get_int_value(const char* key, int default_value) {
    std::string v;
    if (!store().get(key, v)) return default_value;
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || !end || *end != '\0' || errno != 0 || n < INT_MIN || n > INT_MAX)
        return default_value;
    return static_cast<int>(n);
}

void cfg_test_set_value(const char* key, const char* value) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.ensure_loaded();
    s.values[lower(key)] = value ? value : "";
    s.generation.fetch_add(1, std::memory_order_release);
}

void cfg_test_clear_value(const char* key) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.ensure_loaded();
    s.values.erase(lower(key));
    s.generation.fetch_add(1, std::memory_order_release);
}

void cfg_test_clear_all() {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.loaded = true;
    s.values.clear();
    s.generation.fetch_add(1, std::memory_order_release);
}

bool cfg_test_load_file(const char* path) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.loaded = true;
    s.values.clear();
    s.generation.fetch_add(1, std::memory_order_release);
    if (!fio_read_refusal(FIO_PATH(path)).empty()) return false;
    s.parse_file(path);
    return true;
}

bool cfg_user_ini_is_on(int id, bool default_value) {
    struct USER_SWITCH {
        int id;
        const char* key;
    };
    static const USER_SWITCH table[] = {{51, "vx_user_no_settings_commit_on_unlock"}};
    for (const USER_SWITCH& s : table)
        if (s.id == id) return cfg_user_ini_is_on(s.key, default_value);
    return default_value;
}
