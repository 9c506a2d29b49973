// A stand-in of the outside delay-builder library for the loader tests: it
// counts the calls of its two entry points and keeps the last path it was
// given. A test keeps it loaded itself, so the counts outlive the loader's
// unload after each call.
#include <string>

namespace {
int s_cache_calls = 0;
int s_corner_calls = 0;
std::string s_last_path;
}  // namespace

extern "C" {
__attribute__((visibility("default"))) void fdi_build_create_cache() { ++s_cache_calls; }
__attribute__((visibility("default"))) void fdi_build_timing_corner(const char* fdi_path) {
    ++s_corner_calls;
    s_last_path = fdi_path ? fdi_path : "";
}
__attribute__((visibility("default"))) int stub_delaymaker_cache_calls() { return s_cache_calls; }
__attribute__((visibility("default"))) int stub_delaymaker_corner_calls() { return s_corner_calls; }
__attribute__((visibility("default"))) const char* stub_delaymaker_last_path() { return s_last_path.c_str(); }
}
