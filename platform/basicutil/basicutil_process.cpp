// basicutil stand-in: the kind of process, file search, locale-free number
// reading and the formatted clock.
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <locale.h>

#include "basicutil.h"
#include "filepaths.h"

namespace {

std::atomic<bool> g_is_ui_process{false};
std::atomic<long long> g_test_clock{-1};
std::atomic<bool> g_date_fails{false};

}  // namespace

bool gen_get_is_ui_process() { return g_is_ui_process.load(); }

void gen_set_is_ui_process(bool is_ui_process) { g_is_ui_process.store(is_ui_process); }

FIO_PATH gen_find_file(const char* name) {
    if (name == nullptr || *name == '\0') return FIO_PATH();
    FIO_PATH path(name);
    if (!FIO_FILE_SYSTEM::exists(path)) return FIO_PATH();
    std::string full = path.fullpath();
    if (path.relative()) full = path.full_directory() + path.filename();
    FIO_PATH result(full);
    result.become_simplified();
    return result;
}

double gen_local_atof(const char* s) {
    if (s == nullptr) return 0.0;
    static locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    return c_locale ? strtod_l(s, nullptr, c_locale) : std::strtod(s, nullptr);
}

bool gen_format_current_date_and_time(const char* format, std::string& out) {
    out.clear();
    if (format == nullptr || g_date_fails.load()) return false;
    const long long fixed = g_test_clock.load();
    const std::time_t now = fixed >= 0 ? static_cast<std::time_t>(fixed) : std::time(nullptr);
    std::tm parts{};
    if (localtime_r(&now, &parts) == nullptr) return false;
    char text[256];
    const std::size_t n = std::strftime(text, sizeof text, format, &parts);
    if (n == 0 && *format != '\0') return false;
    out.assign(text, n);
    return true;
}

void gen_test_set_clock(long long seconds) { g_test_clock.store(seconds); }

void gen_test_set_date_formatting_fails(bool fail) { g_date_fails.store(fail); }

long long gen_current_time() {
    const long long fixed = g_test_clock.load();
    return fixed >= 0 ? fixed : static_cast<long long>(std::time(nullptr));
}
