// Reads arbitrary bytes as the test-route file of a delay builder set up on
// a small profile die. Every file ends in an internal error (a route that
// does not run from a route source to a route sink, a line that is no
// routing-element id, or the end of the file); returning normally, a crash,
// a hang, a leak or a sanitizer report is a bug. The id of the first line is
// checked against strtoull as well. The bytes are read from a memory file.
#include <cerrno>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "diagpost.h"
#include "dygr/dygr_builder_test_support.h"
#include "dygr_fitter_delay_info_builder.h"
#include "startupopts.h"
#include "vx_test_support.h"

namespace {

struct ROUTE_BUILDER {
    ROUTE_BUILDER() : device(options()), body(device.new_body()) {
        cfg_test_clear_all();
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
        if (!device.ready()) return;
        builder.reset(new DYGR_FITTER_DELAY_INFO_BUILDER(body.get(), &builder_options));
        builder->build_setup();
    }
    static dygrtest::PROFILE_OPTIONS options() {
        dygrtest::PROFILE_OPTIONS o = dygrtest::family_options(6);
        o.nx = o.ny = 4;
        o.lab_data_inputs = 0;
        return o;
    }
    dygrtest::PROFILE_DEVICE device;
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> body;
    DYGR_FITTER_DELAY_INFO_BUILDER::BUILDER_OPTIONS builder_options;
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BUILDER> builder;
};

ROUTE_BUILDER* route_builder() {
    static ROUTE_BUILDER* b = [] {
        auto* made = new ROUTE_BUILDER();
        return made->builder ? made : nullptr;
    }();
    return b;
}

// What "%u" would read from the line, refusing a sign and values beyond 32 bits.
bool reference_id(const std::string& line, uint32_t& gid) {
    std::size_t i = 0;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i < line.size() && line[i] == '+') ++i;
    if (i >= line.size() || !std::isdigit(static_cast<unsigned char>(line[i]))) return false;
    const std::string digits = line.substr(i);
    errno = 0;
    const unsigned long long v = std::strtoull(digits.c_str(), nullptr, 10);
    if (errno == ERANGE || v > 0xFFFFFFFFull) return false;
    gid = static_cast<uint32_t>(v);
    return true;
}

void check_first_line(const std::string& text) {
    const std::string line = text.substr(0, text.find('\n'));
    uint32_t got = 0, want = 0;
    const bool ok = DYGR_FITTER_DELAY_INFO_BUILDER::parse_test_route_id(line, got);
    // strtoull stops at a NUL byte the line may hold; compare lines without one.
    if (line.find('\0') != std::string::npos) return;
    if (ok != reference_id(line, want) || (ok && got != want)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    check_first_line(text);
    ROUTE_BUILDER* b = route_builder();
    static vxtest::MEMORY_FILE* file = new vxtest::MEMORY_FILE("fuzz_dygr_test_routes");
    if (!b || file->path().empty() || !file->assign(data, size)) return 0;
    try {
        b->builder->sample_test_routes(file->path());
    } catch (const ERR_MSG_EXCEPTION&) {
        return 0;
    }
    std::abort();  // an existing file always ends in an internal error
}
