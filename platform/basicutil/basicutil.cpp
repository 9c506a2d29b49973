#include "basicutil.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <chrono>
#include <ctime>
#include <map>
#include <mutex>

#include "startupopts.h"

namespace {
bool is_prime(uint64_t n) {
    if (n < 2) return false;
    if (n % 2 == 0) return n == 2;
    for (uint64_t d = 3; d * d <= n; d += 2)
        if (n % d == 0) return false;
    return true;
}

std::mutex g_path_mutex;
std::string g_ddb_override;
bool g_has_override = false;

bool is_ws(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
}  // namespace

uint64_t gen_hash_next_size(uint64_t requested) {
    uint64_t n = requested < 2 ? 2 : requested;
    while (!is_prime(n)) ++n;
    return n;
}

int gen_strcmp(const char* a, const char* b) { return std::strcmp(a, b); }

int gen_stricmp(const char* a, const char* b) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    for (;; ++p, ++q) {
        int x = (*p >= 'A' && *p <= 'Z') ? *p + 32 : *p;
        int y = (*q >= 'A' && *q <= 'Z') ? *q + 32 : *q;
        if (x != y) return x - y;
        if (x == 0) return 0;
    }
}

char gen_toupper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char gen_tolower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
void gen_toupper(std::string& s) {
    for (char& c : s) c = gen_toupper(c);
}
void gen_tolower(std::string& s) {
    for (char& c : s) c = gen_tolower(c);
}
void gen_toupper(char* s) {
    for (; s && *s; ++s) *s = gen_toupper(*s);
}

bool gen_atoi(const char* s, int& value) {
    if (!s) return false;
    while (is_ws(*s)) ++s;
    if (!*s) return false;
    char* end = nullptr;
    errno = 0;
    long long n = std::strtoll(s, &end, 10);
    if (end == s || errno == ERANGE || n < INT_MIN || n > INT_MAX) return false;
    while (is_ws(*end)) ++end;
    if (*end) return false;
    value = static_cast<int>(n);
    return true;
}

int gen_atoi(const char* s) {
    if (!s) return 0;
    long long n = std::strtoll(s, nullptr, 10);
    if (n < INT_MIN) return INT_MIN;
    if (n > INT_MAX) return INT_MAX;
    return static_cast<int>(n);
}

std::string gen_itoa(long long value) { return std::to_string(value); }

int gen_local_atoi(const char* s) { return gen_atoi(s); }

namespace {
std::atomic<bool> g_is_qt{false};
}  // namespace

bool gen_get_is_qt() { return g_is_qt.load(); }

void gen_set_is_qt(bool is_qt) { g_is_qt.store(is_qt); }

bool gen_is_empty_string(const char* s) {
    if (!s) return true;
    for (; *s; ++s)
        if (!is_ws(*s)) return false;
    return true;
}

void gen_remove_leading_and_trailing_white_spaces(std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && is_ws(s[b])) ++b;
    while (e > b && is_ws(s[e - 1])) --e;
    s = s.substr(b, e - b);
}

void gen_remove_leading_and_trailing_spaces(std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    s = s.substr(b, e - b);
}

std::string gen_get_vornexa_path() {
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&gen_get_vornexa_path), &info) && info.dli_fname) {
        std::string p(info.dli_fname);
        std::size_t slash = p.rfind('/');
        if (slash != std::string::npos) {
            p.resize(slash);  // the library directory
            slash = p.rfind('/');
            if (slash != std::string::npos) return p.substr(0, slash);
        }
    }
    return ".";
}

std::string gen_get_device_db_fullpath() {
    {
        std::lock_guard<std::mutex> lock(g_path_mutex);
        if (g_has_override) return g_ddb_override;
    }
    std::string v;
    if (cfg_get_value("device_db_path", v) && !v.empty()) {
        while (v.size() > 1 && v.back() == '/') v.pop_back();
        return v;
    }
    return gen_get_vornexa_path() + "/devicedb";
}

void gen_set_device_db_fullpath(const char* path) {
    std::lock_guard<std::mutex> lock(g_path_mutex);
    g_ddb_override = path ? path : "";
    while (g_ddb_override.size() > 1 && g_ddb_override.back() == '/') g_ddb_override.pop_back();
    g_has_override = path != nullptr;
}

namespace {
std::mutex g_project_db_mutex;
std::string g_project_db_dir = "db";

std::string pdb_file_name_part(const std::string& name) {
    std::string safe = name;
    for (char& c : safe)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.'))
            c = '_';
    return safe;
}
}  // namespace

std::string gen_get_project_db_directory() {
    std::lock_guard<std::mutex> lock(g_project_db_mutex);
    return g_project_db_dir;
}

void gen_set_project_db_directory(const char* path) {
    std::lock_guard<std::mutex> lock(g_project_db_mutex);
    g_project_db_dir = path && *path ? path : "db";
    while (g_project_db_dir.size() > 1 && g_project_db_dir.back() == '/') g_project_db_dir.pop_back();
}

std::string gen_generate_pdb_filename(const std::string& revision, const std::string& database, const char* third) {
    if (revision.empty() || database.empty()) return "";
    std::string name = pdb_file_name_part(revision) + "." + pdb_file_name_part(database);
    if (third && *third) name += "." + pdb_file_name_part(third);
    return gen_get_project_db_directory() + "/" + name + ".ddb";
}

namespace {
struct PROFILE_TOTAL {
    unsigned long count = 0;
    int64_t ns = 0;
};
std::mutex g_profile_mutex;
std::map<std::string, PROFILE_TOTAL>& profile_totals() {
    static std::map<std::string, PROFILE_TOTAL> totals;
    return totals;
}
std::string profile_key(const char* module_tag, const char* name) {
    return std::string(module_tag ? module_tag : "") + '\n' + (name ? name : "");
}
int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

GEN_PROFILER::GEN_PROFILER(const char* module_tag, const char* name)
    : m_key(profile_key(module_tag, name)), m_start_ns(now_ns()) {}

GEN_PROFILER::~GEN_PROFILER() {
    const int64_t spent = now_ns() - m_start_ns;
    std::lock_guard<std::mutex> lock(g_profile_mutex);
    PROFILE_TOTAL& t = profile_totals()[m_key];
    ++t.count;
    t.ns += spent;
}

unsigned long GEN_PROFILER::count(const char* module_tag, const char* name) {
    std::lock_guard<std::mutex> lock(g_profile_mutex);
    auto it = profile_totals().find(profile_key(module_tag, name));
    return it == profile_totals().end() ? 0 : it->second.count;
}

double GEN_PROFILER::total_seconds(const char* module_tag, const char* name) {
    std::lock_guard<std::mutex> lock(g_profile_mutex);
    auto it = profile_totals().find(profile_key(module_tag, name));
    return it == profile_totals().end() ? 0.0 : static_cast<double>(it->second.ns) / 1e9;
}

std::string gen_get_current_date_and_time() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}
