// A diagnostic of the delay builder: routes given as lists of routing-element
// ids in a text file are sampled, each with every prefix extended to a route
// sink, and the node delays go to the debug channel. Nothing goes into the
// delay model; the build stops when the file has been read.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "diagpost.h"
#include "filepaths.h"
#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"

namespace {

struct FILE_CLOSER {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The next line without its line break, whatever its length; false at the
// end of the file with nothing read. A last line without a line break is a line.
bool read_line(std::FILE* f, std::string& line, bool& read_error) {
    line.clear();
    int c;
    while ((c = std::getc(f)) != EOF) {
        if (c == '\n') return true;
        line.push_back(static_cast<char>(c));
    }
    read_error = std::ferror(f) != 0;
    return !line.empty() && !read_error;
}

}  // namespace

bool DYGR_FITTER_DELAY_INFO_BUILDER::parse_test_route_id(const std::string& line, uint32_t& gid) {
    std::size_t i = 0;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i < line.size() && line[i] == '+') ++i;
    uint64_t value = 0;
    const std::size_t first_digit = i;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        value = value * 10 + static_cast<uint64_t>(line[i] - '0');
        if (value > 0xFFFFFFFFull) return false;
    }
    if (i == first_digit) return false;
    gid = static_cast<uint32_t>(value);
    return true;
}

void DYGR_FITTER_DELAY_INFO_BUILDER::sample_test_routes() { sample_test_routes("test_route.txt"); }

void DYGR_FITTER_DELAY_INFO_BUILDER::sample_test_routes(const std::string& file_name) {
    std::unique_ptr<std::FILE, FILE_CLOSER> file(fio_fopen_for_read(FIO_PATH(file_name), nullptr));
    if (!file) return;
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "sampling test routes from file %s", file_name.c_str());

    std::vector<unsigned> path;
    bool any_route_sampled = false;
    // Samples the ids read since the last route; an empty route after one
    // that was sampled is skipped.
    auto end_route = [&] {
        if (path.empty() && any_route_sampled) return;
        sample_test_route(path);
        any_route_sampled = true;
        path.clear();
    };
    std::string line;
    bool read_error = false;
    while (read_line(file.get(), line, read_error)) {
        if (line.empty() || line[0] == '\r') {
            end_route();
            continue;
        }
        uint32_t gid = 0;
        if (!parse_test_route_id(line, gid) || !DYGR_DIE_INFO_BODY::is_router_id(gid) ||
            m_dygr_route_info->get_route_element(gid) == nullptr) {
            msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", line.c_str());
            VX_INTERNAL_ERROR("test route file parse error");
        }
        path.push_back(gid);
    }
    if (read_error) VX_INTERNAL_ERROR(("test route file " + file_name + " cannot be read").c_str());
    end_route();
    file.reset();
    VX_INTERNAL_ERROR("test route sampling finished");
}

void DYGR_FITTER_DELAY_INFO_BUILDER::sample_test_route(const std::vector<unsigned>& path) {
    VX_ASSERT_TEXT(is_path_valid_for_delay_sampling(path), "is_path_valid_for_delay_sampling(path)");
    for (std::size_t k = 1; k <= path.size(); ++k) {
        std::vector<unsigned> route(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(k));
        std::vector<unsigned> extension;
        // The prefix runs on from its last id to a route sink; a walk beyond
        // the path budget leaves the prefix as it is.
        if (construct_sampling_path(route.back(), extension, true, false) >= 0 && !extension.empty()) {
            route.pop_back();
            route.insert(route.end(), extension.begin(), extension.end());
        }
        const SAMPLED_ROUTE nodes = simulate_route(route);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const char marker = i == 0 ? 'S' : i == k - 1 ? 'E' : ' ';
            msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%c GID %u (%s) [%g,%g]", marker, nodes[i].first,
                            dstr_get_debug_string(get_element_type(nodes[i].first)),
                            static_cast<double>(nodes[i].second.rise_delay),
                            static_cast<double>(nodes[i].second.fall_delay));
        }
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "");
    }
}
