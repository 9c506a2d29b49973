// Speed of the catalogue's lookup maps and context queries, in one run:
// - keyword and user-name lookups (every key of the two hash maps, in mixed
//   case) against std::unordered_map<std::string_view, int> with the same
//   case-insensitive hash and equality (goal: at most 1.0x);
// - setting-value and section lookups against std::map with the same
//   comparison (goal: at most 1.0x);
// - the first-use build of every map against inserting the same keys and
//   rows into those standard containers (goal: within 1.2x, and under 1 ms);
// - acf_check_assignment_context (goal: under 100 ns a call) and
//   acf_get_list_of_variables_for_family (goal: under 1 ms a call).
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "acf_context.h"
#include "acf_maps.h"
#include "acf_table.h"
#include "vx_bench_ratio.h"

namespace {

// Only the ASCII letters A to Z change: 'A' (65) becomes 97. Bytes from 128 up stay as they are,
// whatever the locale.
inline unsigned char fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

// Folds each byte before mixing it in, so texts that differ only in case hash alike: "Ab" and "aB"
// both give 97 * 17 + 98 = 1747.
struct VIEW_HASH {
    std::size_t operator()(std::string_view s) const {
        uint32_t h = 0;
        // The folded byte is sign-extended before it is added: 0xE9 counts as -23, that is 2^32 -
        // 23. The 32-bit unsigned arithmetic wraps by definition, so long keys are no special
        // case.
        for (unsigned char c : s) h = h * 17u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(fold(c))));
        return h;
    }
};
// Must fold exactly as VIEW_HASH does, since an unordered_map requires keys that compare equal to
// have equal hashes.
struct VIEW_EQUAL {
    bool operator()(std::string_view a, std::string_view b) const {
        // Unequal lengths end the comparison early and keep the loop within both views.
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i]))) return false;
        return true;
    }
};
using VIEW_MAP = std::unordered_map<std::string_view, int, VIEW_HASH, VIEW_EQUAL>;
using TEXT_MAP = std::map<const char*, int, STL_CASE_INSENSITIVE_LESS>;

// The keys of each map in insertion order, with their values.
struct KEYS {
    // The pointers refer to the catalogue's own texts; nothing is copied. Order matters because a
    // text may occur more than once in a list, and emplace into the reference maps keeps the first
    // number given to it.
    std::vector<std::pair<const char*, int>> keywords, user_names, values, sections, section_names;
};

// Gathered once, on the first call, and shared by the benchmarks. They call it before their timing
// loops, so the walk over the tables is not measured.
const KEYS& keys() {
    static const KEYS k = [] {
        KEYS out;
        auto v = [](int i) { return static_cast<ACF_VARIABLE_TYPE_ENUM>(i); };
        // The catalogue's numbers run from 1 up to and including the count. 0 is left out, which
        // lets the reference lookups use it for a text that was not found.
        for (int i = 1; i <= ACF_VARIABLE_COUNT; ++i) out.keywords.emplace_back(acf_variable_type_to_string(v(i)), i);
        for (int i = 1; i <= ACF_VARIABLE_COUNT; ++i) {
            const char* user = acf_table_string(acf_variable_user_names[i]);
            // A variable without a user name, whether null or empty, adds no key.
            if (user && *user) out.user_names.emplace_back(user, i);
        }
        // The sources follow in order of precedence: user names, old names, keywords, then UI
        // names. If a UI name equals an earlier keyword, the reference map keeps the keyword's
        // number.
        for (int i = 1; i <= ACF_OLD_VARIABLE_NAME_COUNT; ++i)
            out.user_names.emplace_back(acf_table_string(acf_old_variable_names[i].old_name),
                                        acf_old_variable_names[i].variable);
        out.user_names.insert(out.user_names.end(), out.keywords.begin(), out.keywords.end());
        for (int i = 1; i <= ACF_VARIABLE_COUNT; ++i) {
            const char* ui = acf_table_string(acf_variable_ui_names[i]);
            if (ui && *ui) out.user_names.emplace_back(ui, i);
        }
        // All values are entered under their plain names before any user string, so a text found
        // in both passes keeps the number from the first.
        for (int i = 1; i <= ACF_ENUM_VALUE_COUNT; ++i)
            out.values.emplace_back(acf_enum_type_to_string(static_cast<ACF_ENUM_VALUE_ENUM>(i)), i);
        for (int i = 1; i <= ACF_ENUM_VALUE_COUNT; ++i)
            out.values.emplace_back(acf_enum_type_to_user_string(static_cast<ACF_ENUM_VALUE_ENUM>(i)), i);
        for (int i = 1; i <= ACF_SECTION_COUNT; ++i) {
            const auto s = static_cast<ACF_SECTION_TYPE_ENUM>(i);
            out.sections.emplace_back(acf_get_section_name(s), i);
            // A section adds up to three keys with the same number, one for each column that has a
            // text. When columns repeat a text, the repeats stay in the list and are queried too,
            // though the map holds one entry.
            for (const uint32_t* column : {acf_section_user_names, acf_section_alternate_names, acf_section_names}) {
                const char* t = acf_table_string(column[i]);
                if (t && *t) out.section_names.emplace_back(t, i);
            }
        }
        return out;
    }();
    return k;
}

// The queries: every key once, letters flipped at random, as owned texts.
std::vector<std::string> mixed_case(const std::vector<std::pair<const char*, int>>& from, unsigned seed) {
    // The seed is fixed and both sides of a ratio pass the same one for the same list, so they
    // look up identical texts.
    std::mt19937 rng(seed);
    std::vector<std::string> out;
    for (const auto& p : from) {
        std::string s = p.first;
        // One random number is drawn for each character, letter or not. An odd draw flips a
        // letter's case, 'a' (97) to 'A' (65) or back, and leaves other characters alone.
        for (char& c : s)
            if (rng() & 1) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : (c >= 'A' && c <= 'Z' ? c + 32 : c));
        out.push_back(s);
    }
    return out;
}

// ---- keyword and user-name lookups --------------------------------------------------

void BM_NameLookup(benchmark::State& state) {
    const auto keywords = mixed_case(keys().keywords, 1), names = mixed_case(keys().user_names, 2);
    // Building the maps here keeps their construction out of the lookup times; BM_BuildMaps
    // measures that.
    acf_build_locked_lookup_maps();
    for (auto _ : state) {
        // The sum makes each lookup's result count, and DoNotOptimize keeps the compiler from
        // removing the loops.
        long sum = 0;
        for (const std::string& k : keywords) sum += acf_string_to_variable_type_enum(k.c_str());
        for (const std::string& n : names) sum += acf_user_name_to_variable_type_enum(n.c_str());
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_NameLookup);

void BM_NameLookupUnorderedMap(benchmark::State& state) {
    const auto keywords = mixed_case(keys().keywords, 1), names = mixed_case(keys().user_names, 2);
    // Both maps hold views of the catalogue's texts, not copies, and are filled before the loop,
    // as the maps on the other side are.
    VIEW_MAP keyword_map, name_map;
    for (const auto& p : keys().keywords) keyword_map.emplace(p.first, p.second);
    for (const auto& p : keys().user_names) name_map.emplace(p.first, p.second);
    for (auto _ : state) {
        long sum = 0;
        // Callers hold C strings, so the view is made of each.
        for (const std::string& k : keywords) {
            // Making the view counts the characters up to the terminating zero, a cost that
            // belongs to each lookup.
            auto it = keyword_map.find(std::string_view(k.c_str()));
            sum += it == keyword_map.end() ? 0 : it->second;
        }
        for (const std::string& n : names) {
            auto it = name_map.find(std::string_view(n.c_str()));
            sum += it == name_map.end() ? 0 : it->second;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_NameLookupUnorderedMap);

// ---- setting-value and section lookups ------------------------------------------------

void BM_ValueSectionLookup(benchmark::State& state) {
    const auto values = mixed_case(keys().values, 3), sections = mixed_case(keys().section_names, 4);
    acf_build_locked_lookup_maps();
    for (auto _ : state) {
        long sum = 0;
        for (const std::string& v : values) sum += acf_string_to_enum_type_enum(v.c_str());
        // The same section texts go through two different lookups, so each contributes two calls
        // to an iteration.
        for (const std::string& s : sections) sum += acf_user_string_to_section_type(s.c_str());
        for (const std::string& s : sections) sum += acf_string_to_section_type_enum(s.c_str());
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ValueSectionLookup);

void BM_ValueSectionLookupStdMap(benchmark::State& state) {
    const auto values = mixed_case(keys().values, 3), sections = mixed_case(keys().section_names, 4);
    // The keys are bare pointers, so the comparison type has to order them by text; the default
    // would order them by address and find no query.
    TEXT_MAP value_map, section_name_map, section_map;
    for (const auto& p : keys().values) value_map.emplace(p.first, p.second);
    for (const auto& p : keys().section_names) section_name_map.emplace(p.first, p.second);
    for (const auto& p : keys().sections) section_map.emplace(p.first, p.second);
    // A missing text counts as 0, as in the hash map benchmark.
    auto find = [](const TEXT_MAP& m, const char* k) {
        auto it = m.find(k);
        return it == m.end() ? 0 : it->second;
    };
    for (auto _ : state) {
        long sum = 0;
        for (const std::string& v : values) sum += find(value_map, v.c_str());
        for (const std::string& s : sections) sum += find(section_name_map, s.c_str());
        // This map holds one name per section but is asked for the texts of all three columns. A
        // text it lacks still costs a full search and adds 0.
        for (const std::string& s : sections) sum += find(section_map, s.c_str());
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ValueSectionLookupStdMap);

// ---- building the maps ----------------------------------------------------------------

void BM_BuildMaps(benchmark::State& state) {
    for (auto _ : state) {
        // Without the delete, later iterations would find the maps already built. Its cost is part
        // of the measured time, just as the standard containers on the other side are destroyed
        // within their iteration.
        acf_delete_lookup_maps();
        acf_build_locked_lookup_maps();
        benchmark::DoNotOptimize(acf_get_feature_to_trait_map());
    }
}
BENCHMARK(BM_BuildMaps);

void BM_BuildMapsStdContainers(benchmark::State& state) {
    // Fetched before the loop so that gathering the keys is not counted as building.
    const KEYS& k = keys();
    for (auto _ : state) {
        VIEW_MAP keyword_map, name_map;
        TEXT_MAP value_map, section_map, section_name_map;
        // Several rows may share a section or variable, so these are multimaps. They store the
        // addresses of table rows, not copies.
        std::multimap<int, const void*> section_rows, variable_rows, category_rows, renames;
        std::map<int, int> features;
        // Room for all keys is reserved first, so the reference does not pay for rehashing while
        // it fills.
        keyword_map.reserve(k.keywords.size());
        name_map.reserve(k.user_names.size());
        for (const auto& p : k.keywords) keyword_map.emplace(p.first, p.second);
        for (const auto& p : k.user_names) name_map.emplace(p.first, p.second);
        for (const auto& p : k.values) value_map.emplace(p.first, p.second);
        for (const auto& p : k.sections) section_map.emplace(p.first, p.second);
        for (const auto& p : k.section_names) section_name_map.emplace(p.first, p.second);
        // The section and variable tables end at a row whose number is 0, which is not entered.
        for (const ACF_SECTION_SEMANTIC_INFO* r = acf_section_semantic_table; r->section; ++r)
            section_rows.emplace(r->section, r);
        for (const ACF_VARIABLE_SEMANTIC_INFO* r = acf_variable_semantic_table; r->variable; ++r)
            variable_rows.emplace(r->variable, r);
        // This table is walked by its row count, not up to an end row.
        for (int i = 0; i < ACF_FILE_CATEGORY_ROW_COUNT; ++i)
            category_rows.emplace(acf_variable_file_category_semantic_table[i].variable,
                                  &acf_variable_file_category_semantic_table[i]);
        // The key is the row's position in the table, 0 for the first row, so each rename has a
        // key of its own.
        for (const ACF_VALUE_RENAME_ROW* r = acf_value_rename_table; r->variable_name != ACF_NULL_TEXT; ++r)
            renames.emplace(static_cast<int>(r - acf_value_rename_table), r);
        for (const ACF_FEATURE_TRAIT_ROW* r = acf_feature_trait_table; r->feature != ACF_FEATURE_TYPE_LAST; ++r)
            features.emplace(r->feature, r->trait);
        // Using the size of each container keeps the compiler from discarding the work of filling
        // it.
        benchmark::DoNotOptimize(keyword_map.size() + name_map.size() + value_map.size() + section_map.size() +
                                 section_name_map.size() + section_rows.size() + variable_rows.size() +
                                 category_rows.size() + renames.size() + features.size());
    }
}
BENCHMARK(BM_BuildMapsStdContainers);

// ---- context queries ----------------------------------------------------------------------

constexpr int k_context_queries = 4096;

void BM_CheckAssignmentContext(benchmark::State& state) {
    // With a fixed seed each run asks the same queries.
    std::mt19937 rng(5);
    struct QUERY {
        ACF_VARIABLE_TYPE_ENUM variable;
        unsigned flags;
        const char* id;
    };
    std::vector<QUERY> queries(k_context_queries);
    const char* ids[] = {nullptr, "", "tool"};
    // The remainder is taken by the count plus one, so variables range from 0 to the count
    // inclusive and number 0 is queried as well. The identifier is null, empty or a short text.
    // Braces evaluate from left to right, which fixes the order of the three draws.
    for (QUERY& q : queries)
        q = {static_cast<ACF_VARIABLE_TYPE_ENUM>(rng() % (ACF_VARIABLE_COUNT + 1)), static_cast<unsigned>(rng()),
             ids[rng() % 3]};
    acf_build_locked_lookup_maps();
    for (auto _ : state) {
        long sum = 0;
        // The low four bits supply four independent arguments: flags ending in binary 0101 give 1,
        // 0, 4 and 0, so the first and third are nonzero. The higher bits are unused.
        for (const QUERY& q : queries)
            sum += acf_check_assignment_context(q.variable, q.flags & 1, q.flags & 2, q.flags & 4, q.flags & 8, false,
                                                q.id);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_CheckAssignmentContext);

void BM_VariablesForFamily(benchmark::State& state) {
    acf_build_locked_lookup_maps();
    ACF_VARIABLE_TYPE_LIST list;
    for (auto _ : state) {
        // Each call starts from an empty list, so one iteration's result does not carry over into
        // the next.
        list.clear();
        acf_get_list_of_variables_for_family(&list, DEV_FAMILY_GENERIC, true, true);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_VariablesForFamily)->Unit(benchmark::kMicrosecond);

// In a ratio the catalogue's benchmark is named first and its reference second. Time goals are
// given in seconds, after the number of calls in an iteration: 1 for the build and the family
// list, k_context_queries for the context check.
void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    rep.print_ratio("keyword+user-name lookups / unordered_map", "BM_NameLookup", "BM_NameLookupUnorderedMap", 1.0);
    rep.print_ratio("value+section lookups / std::map", "BM_ValueSectionLookup", "BM_ValueSectionLookupStdMap", 1.0);
    rep.print_ratio("first-use build of the maps / std containers", "BM_BuildMaps", "BM_BuildMapsStdContainers", 1.2);
    rep.print_time_goal("first-use build of the maps / 1 ms", "BM_BuildMaps", 1, 1e-3);
    rep.print_time_goal("acf_check_assignment_context / 100 ns", "BM_CheckAssignmentContext", k_context_queries,
                        100e-9);
    rep.print_time_goal("acf_get_list_of_variables_for_family / 1 ms", "BM_VariablesForFamily", 1, 1e-3);
}

}  // namespace

int main(int argc, char** argv) { return vx_bench_ratio_main(argc, argv, print_ratios); }
