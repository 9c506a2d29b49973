// The builder's test routes: the reader of the route file (ids of any line
// length, CR lines, a last line without line break, refused numbers) and the
// sampled routes with their prefixes, written to the debug channel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagpost.h"
#include "dygr_builder_test_support.h"
#include "dygr_chain_die.h"
#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"
#include "startupopts.h"
#include "vx_test_support.h"

namespace {

using BUILDER = DYGR_FITTER_DELAY_INFO_BUILDER;
using dygrtest::error_of;

TEST(DygrTestRoutes, IdsAtTheStartOfALine) {
    struct CASE {
        std::string line;
        bool ok;
        uint32_t gid;
    };
    const CASE cases[] = {
        {"123", true, 123},
        {"  \t42 and a comment", true, 42},
        {"+7", true, 7},
        {"4294967295", true, 4294967295u},
        {"00000000000000000000000017", true, 17},
        {"8\r", true, 8},
        {std::string(1000, ' ') + "65", true, 65},
        {"4294967296", false, 0},
        {"99999999999999999999999", false, 0},
        {"-1", false, 0},
        {"-0", false, 0},
        {"abc", false, 0},
        {"+", false, 0},
        {"   ", false, 0},
        {"", false, 0},
    };
    for (const CASE& c : cases) {
        uint32_t gid = 0;
        EXPECT_EQ(c.ok, BUILDER::parse_test_route_id(c.line, gid)) << "'" << c.line << "'";
        if (c.ok) {
            EXPECT_EQ(c.gid, gid) << "'" << c.line << "'";
        }
    }
}

// A built profile die and the full sampling path of one of its H4 wires
// (route source to route sink) that the fanout walk from its source follows
// too, so that every prefix extends to the same route. (A source's own
// sampling fanout may be another element: an LE output's is often its local
// line, a route sink itself.)
struct ROUTE_RUN {
    ROUTE_RUN() : run(6, dygr_profile_die(6, 8, 8)), dir(vxtest::make_temp_dir("test_routes")) {
        if (!run.builder) return;
        const DYGR_ROUTE_INFO* routes = run.device.die()->get_route_info();
        for (unsigned k = 0; k < routes->get_num_element(DEV_ELEMENT_H4) && route.size() < 3; ++k) {
            const unsigned gid = routes->get_global_id(DEV_ELEMENT_H4, k);
            if (!run.builder->is_element_valid_for_sampling(gid)) continue;
            route.clear();
            if (run.builder->construct_sampling_path(gid, route, true, true) < 0 ||
                !run.builder->is_path_valid_for_delay_sampling(route) || route.size() < 2 ||
                run.builder->get_connection_lookup_table_fanout(route[0]) != route[1])
                route.clear();
        }
    }
    bool ready() const { return run.builder && route.size() >= 3 && !dir.empty(); }
    // Runs the file's routes; the internal error that ends them.
    std::string sample(const std::string& text) {
        lines.clear();
        const std::string path = vxtest::write_file(dir + "/test_route.txt", text);
        MSG_CAPTURE capture;
        const std::string error = error_of([&] { run.builder->sample_test_routes(path); });
        lines = capture.debug_lines();
        return error;
    }
    // The sampled routes that the lines show: per route its node lines.
    std::vector<std::vector<std::string>> sampled() const {
        std::vector<std::vector<std::string>> out;
        bool open = false;
        for (const std::string& l : lines) {
            const bool node = l.size() > 6 && l.compare(1, 5, " GID ") == 0;
            if (node && !open) out.emplace_back();
            if (node) out.back().push_back(l);
            open = node;
        }
        return out;
    }
    std::string ids(std::size_t n, const char* end = "\n") const {
        std::string text;
        for (std::size_t i = 0; i < n; ++i) text += std::to_string(route[i]) + end;
        return text;
    }
    bool has_line(const std::string& text) const {
        for (const std::string& l : lines)
            if (l == text) return true;
        return false;
    }
    dygrtest::BUILT_DIE run;
    std::string dir;
    std::vector<unsigned> route;
    std::vector<std::string> lines;
};

// A route of n ids gives n sampled routes; each runs from the route's first id
// to the sink, its first node marked 'S' and the prefix's last 'E'.
TEST(DygrTestRoutes, EachPrefixIsSampledToTheSink) {
    cfg_test_clear_all();
    ROUTE_RUN r;
    ASSERT_TRUE(r.ready());
    const std::size_t n = r.route.size();
    EXPECT_EQ("test route sampling finished", r.sample(r.ids(n)));
    EXPECT_TRUE(r.lines.front().find("sampling test routes from file ") == 0) << r.lines.front();
    const auto routes = r.sampled();
    ASSERT_EQ(n, routes.size());
    for (std::size_t k = 1; k <= n; ++k) {
        const std::vector<std::string>& nodes = routes[k - 1];
        ASSERT_EQ(n, nodes.size()) << k;
        for (std::size_t i = 0; i < n; ++i) {
            const char want = i == 0 ? 'S' : i == k - 1 ? 'E' : ' ';
            EXPECT_EQ(want, nodes[i][0]) << "prefix " << k << " node " << i;
            const std::string head = std::string(1, want) + " GID " + std::to_string(r.route[i]) + " (" +
                                     dstr_get_debug_string(r.run.builder->get_element_type(r.route[i])) + ") [";
            EXPECT_EQ(0u, nodes[i].find(head)) << nodes[i];
            EXPECT_EQ(']', nodes[i].back()) << nodes[i];
        }
    }
    // The sampled routes change nothing of the builder's own records.
    EXPECT_TRUE(r.run.builder->get_sampled_routes().empty());
}

// A prefix runs on along the fanout walk from its last id, not along the
// file's later ids: an LE output whose own sampling fanout is its local line
// (a route sink) is sampled to that line alone.
TEST(DygrTestRoutes, APrefixRunsOnAlongItsOwnFanoutWalk) {
    cfg_test_clear_all();
    ROUTE_RUN r;
    ASSERT_TRUE(r.ready());
    BUILDER& b = *r.run.builder;
    const DYGR_ROUTE_INFO* routes = r.run.device.die()->get_route_info();
    std::vector<unsigned> route;
    unsigned local = 0;
    for (unsigned k = 0; k < routes->get_num_element(DEV_ELEMENT_H4) && route.empty(); ++k) {
        const unsigned gid = routes->get_global_id(DEV_ELEMENT_H4, k);
        if (!b.is_element_valid_for_sampling(gid)) continue;
        if (b.construct_sampling_path(gid, route, true, true) < 0 || route.size() < 3 ||
            !b.is_path_valid_for_delay_sampling(route) || b.get_element_type(route[0]) != DEV_ELEMENT_LE_BUFFER) {
            route.clear();
            continue;
        }
        local = b.get_connection_lookup_table_fanout(route[0]);
        if (local == DEV_ILLEGAL_GLOBAL_ID || b.get_element_type(local) != DEV_ELEMENT_LOCAL) route.clear();
    }
    ASSERT_FALSE(route.empty());
    r.route = route;
    EXPECT_EQ("test route sampling finished", r.sample(r.ids(route.size())));
    const auto sampled = r.sampled();
    ASSERT_EQ(route.size(), sampled.size());
    ASSERT_EQ(2u, sampled[0].size());
    EXPECT_EQ(0u, sampled[0][0].find("S GID " + std::to_string(route[0]) + " (LE_BUFFER) ["));
    EXPECT_EQ(0u, sampled[0][1].find("  GID " + std::to_string(local) + " (LOCAL) ["));
    for (std::size_t k = 2; k <= route.size(); ++k) EXPECT_EQ(route.size(), sampled[k - 1].size()) << k;
}

// Routes ended by empty or CR lines start afresh; an empty route after a
// sampled one, a last line without a line break and long lines are read.
TEST(DygrTestRoutes, FileLayouts) {
    cfg_test_clear_all();
    ROUTE_RUN r;
    ASSERT_TRUE(r.ready());
    const std::size_t n = r.route.size();
    const std::string all = r.ids(n);
    std::string no_break = all;
    no_break.pop_back();
    const std::string padded = std::string(300, ' ') + std::to_string(r.route[0]) + std::string(300, 'x') + "\n";
    struct CASE {
        const char* name;
        std::string text;
        std::size_t routes;
    };
    const CASE cases[] = {
        {"two routes", all + "\n" + all, 2 * n},
        {"CR lines", r.ids(n, "\r\n") + "\r\n" + r.ids(n, "\r\n"), 2 * n},
        {"trailing empty lines", all + "\n\n\r\n", n},
        {"no last line break", no_break, n},
        {"a long line", padded + r.ids(n).substr(r.ids(1).size()), n},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ("test route sampling finished", r.sample(c.text)) << c.name;
        const auto routes = r.sampled();
        ASSERT_EQ(c.routes, routes.size()) << c.name;
        // Every sampled route starts at the route's first id.
        for (const auto& nodes : routes)
            EXPECT_EQ(0u, nodes.front().find("S GID " + std::to_string(r.route[0]) + " ")) << c.name;
    }
}

TEST(DygrTestRoutes, RefusedFiles) {
    cfg_test_clear_all();
    ROUTE_RUN r;
    ASSERT_TRUE(r.ready());
    const std::size_t n = r.route.size();
    const std::string invalid = "is_path_valid_for_delay_sampling(path)";
    const std::string parse = "test route file parse error";
    const std::string long_junk(5000, 'q');
    struct CASE {
        const char* name;
        std::string text;
        std::string error;
        std::string echoed;  // the line written before the parse error
    };
    const CASE cases[] = {
        {"an empty file", "", invalid, ""},
        {"an empty first route", "\n" + r.ids(n), invalid, ""},
        {"a route not starting at a source", r.ids(n).substr(r.ids(1).size()), invalid, ""},
        {"a route not ending at a sink", r.ids(n - 1), invalid, ""},
        {"abc", r.ids(2) + "abc\n", parse, "abc"},
        {"a long line without a number", long_junk + "\n", parse, long_junk},
        {"a negative number", "-" + std::to_string(r.route[0]) + "\n", parse, "-" + std::to_string(r.route[0])},
        {"a number beyond 32 bits", std::to_string(r.route[0] + 4294967296ull) + "\n", parse,
         std::to_string(r.route[0] + 4294967296ull)},
        {"a number that is no routing element", "5\n", parse, "5"},
        {"a gid past the elements", std::to_string(r.route[0] | 0xFFFFFu) + "\n", parse,
         std::to_string(r.route[0] | 0xFFFFFu)},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(c.error, r.sample(c.text)) << c.name;
        if (!c.echoed.empty()) {
            EXPECT_TRUE(r.has_line(c.echoed)) << c.name;
        }
        if (c.error == parse) {
            EXPECT_TRUE(r.sampled().empty()) << c.name;
        }
    }
    // A missing file is skipped without a message.
    MSG_CAPTURE capture;
    EXPECT_EQ("(no error)", error_of([&] { r.run.builder->sample_test_routes(r.dir + "/missing.txt"); }));
    EXPECT_TRUE(capture.debug_lines().empty());
}

// With the switch on, the build reads "test_route.txt" of the working
// directory before any sampling and stops when it has been read.
TEST(DygrTestRoutes, TheBuildStopsAfterTheFile) {
    cfg_test_clear_all();
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    cfg_test_set_value("fdi_builder_sample_test_route", "on");
    ROUTE_RUN r;
    ASSERT_TRUE(r.ready());
    vxtest::write_file(r.run.device.dir() + "/test_route.txt", r.ids(r.route.size()));
    auto body = r.run.device.new_body();
    const BUILDER::BUILDER_OPTIONS options;
    BUILDER b(body.get(), &options);
    MSG_CAPTURE capture;
    EXPECT_EQ("test route sampling finished", error_of([&] { b.build(); }));
    EXPECT_TRUE(capture.has_debug("sampling test routes from file test_route.txt"));
    EXPECT_FALSE(capture.has_debug("node_delay_sampling"));
    cfg_test_clear_all();
}

}  // namespace
