// A stand-in for the rule engine that calls the legal-value getters: it loads
// a getter library by full path, binds getters by name with dlsym, builds the
// dependency records by the layout rules from a rule table's params column,
// and reads the rule tables (names expanded) on its own, apart from the
// generator, so that tests, benchmarks and fuzzers check the two against
// each other.
#pragma once

#include <dirent.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "heapsvc.h"

namespace rbctest {

// The engine binds each getter by name and calls it through one generic
// signature, records and container by address, while the library defines
// each getter with its own typed record pointers. The exported ABI is the
// same either way (a plain-named free function, pointers passed by address),
// but clang's function-type check (-fsanitize=function) compares the
// definition's type with the pointer's and reports the call. The harness
// keeps that call in the one place below and exempts only it, so that the
// check stays on for every other call of a test, benchmark or fuzzer; g++
// has no such check and warns about the unknown name, so the attribute is
// clang's alone.
#if defined(__clang__)
#define RBCTEST_BY_NAME_CALL __attribute__((no_sanitize("function")))
#else
#define RBCTEST_BY_NAME_CALL
#endif

// An export bound by name (or taken by address under the engine's prototype)
// and called through the signature RAW; empty when the name is not exported.
template <class RAW>
class BY_NAME;
template <class RESULT, class... ARGS>
class BY_NAME<RESULT (*)(ARGS...)> {
    using RAW = RESULT (*)(ARGS...);

public:
    BY_NAME() = default;
    BY_NAME(std::nullptr_t) {}
    explicit BY_NAME(void* symbol) : m_raw(reinterpret_cast<RAW>(symbol)) {}
    explicit BY_NAME(RAW raw) : m_raw(raw) {}
    explicit operator bool() const { return m_raw != nullptr; }
    friend bool operator==(BY_NAME f, std::nullptr_t) { return !f.m_raw; }
    friend bool operator!=(BY_NAME f, std::nullptr_t) { return f.m_raw != nullptr; }
    friend bool operator==(std::nullptr_t, BY_NAME f) { return !f.m_raw; }
    friend bool operator!=(std::nullptr_t, BY_NAME f) { return f.m_raw != nullptr; }
    friend bool operator==(BY_NAME a, BY_NAME b) { return a.m_raw == b.m_raw; }
    friend bool operator!=(BY_NAME a, BY_NAME b) { return a.m_raw != b.m_raw; }
    RBCTEST_BY_NAME_CALL RESULT operator()(ARGS... args) const { return m_raw(args...); }

private:
    RAW m_raw = nullptr;
};

// The getter signature as the engine sees it: records and container by address.
using GETTER = BY_NAME<bool (*)(int32_t flow, const void* param_values, const void* acf_values,
                                const void* connect_states, const unsigned char* flags, void* unused,
                                void* legal_values)>;

// The five-argument form (two dependency records, an argument that is not
// read, flags, output container) of the few getters that take it.
using GETTER5 = BY_NAME<bool (*)(const void* first, const void* second, const void* unused,
                                 const unsigned char* flags, void* legal_values)>;

// The engine's port record and containers.
struct PORT_RECORD {
    int32_t connect_kind;
    int32_t atom_type;
    int32_t port_type;
    int16_t port_index;
    bool operator==(const PORT_RECORD& o) const {
        return connect_kind == o.connect_kind && atom_type == o.atom_type && port_type == o.port_type &&
               port_index == o.port_index;
    }
};
using PORT_VECTOR = std::vector<PORT_RECORD, MEM_STL_ALLOCATOR<PORT_RECORD>>;
using ENUM_VECTOR = std::vector<int32_t, MEM_STL_ALLOCATOR<int32_t>>;

// Seven flag bytes with the listed positions set.
struct FLAGS {
    unsigned char bytes[7] = {0, 0, 0, 0, 0, 0, 0};
    FLAGS() = default;
    FLAGS(std::initializer_list<int> set) {
        for (int p : set) bytes[p] = 1;
    }
};

class LIBRARY {
public:
    // The library stays mapped after dlclose, as the rule engine keeps it, so
    // that what its static objects hold stays reachable to the end.
    explicit LIBRARY(const std::string& path) : m_handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
        if (!m_handle) throw std::runtime_error(std::string("dlopen: ") + dlerror());
    }
    ~LIBRARY() { dlclose(m_handle); }
    LIBRARY(const LIBRARY&) = delete;
    LIBRARY& operator=(const LIBRARY&) = delete;
    void* symbol(const std::string& name) const { return dlsym(m_handle, name.c_str()); }
    GETTER getter(const std::string& name) const { return GETTER(symbol(name)); }
    GETTER5 getter5(const std::string& name) const { return GETTER5(symbol(name)); }

private:
    void* m_handle;
};

// A dependency record laid out by the rules: each value at its natural size
// and alignment (bool 1, int and enum 4, bool vector and time 16 on an 8-byte
// boundary), then one valid byte per value. The buffer has exactly the
// record's length, so a read past it is a heap overflow.
class RECORD {
public:
    explicit RECORD(const std::vector<std::string>& kinds) {
        std::size_t at = 0;
        std::size_t values = 0;
        for (const std::string& k : kinds) {
            // "padN": N value bytes without a valid byte.
            const bool pad = k.compare(0, 3, "pad") == 0;
            const std::size_t size =
                pad ? std::stoul(k.substr(3)) : k == "bool" ? 1 : (k == "int" || k == "enum") ? 4 : 16;
            const std::size_t align = pad ? 1 : size == 16 ? 8 : size;
            at = (at + align - 1) / align * align;
            m_offsets.push_back(at);
            m_valid_index.push_back(pad ? static_cast<std::size_t>(-1) : values++);
            at += size;
        }
        m_valid_at = at;
        m_size = at + values;
        m_bytes.reset(new unsigned char[m_size]());
    }
    std::size_t size() const { return m_size; }
    std::size_t offset(std::size_t k) const { return m_offsets.at(k); }
    std::size_t valid_offset(std::size_t k) const { return m_valid_at + m_valid_index.at(k); }
    unsigned char* data() { return m_bytes.get(); }
    const unsigned char* data() const { return m_bytes.get(); }
    void set_int(std::size_t k, int32_t v) { std::memcpy(data() + offset(k), &v, 4); }
    void set_byte(std::size_t k, unsigned char v) { data()[offset(k)] = v; }
    void set_valid(std::size_t k, unsigned char v) { data()[valid_offset(k)] = v; }

private:
    std::vector<std::size_t> m_offsets;
    std::vector<std::size_t> m_valid_index;
    std::size_t m_valid_at = 0;
    std::size_t m_size = 0;
    std::unique_ptr<unsigned char[]> m_bytes;
};

// One row of a rule table.
struct RULE_ROW {
    int line = 0;
    std::vector<std::string> names;  // expanded, the BAR matrix cells of its "bar cell X" included
    // The names that answer alike: one group, or one per function index when
    // the element carries the index.
    std::vector<std::vector<std::string>> alike;
    std::vector<std::string> bar_letters;
    int shape = 0;
    std::string element;
    std::vector<std::string> param_kinds;
    std::string decision;
    std::string flags;
};

inline std::vector<std::string> split(const std::string& text, const std::string& sep) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(sep, from);
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + sep.size();
    }
}

// "x0..8_s" stands for x0_s to x8_s; a name without ".." stands for itself.
inline std::vector<std::string> expand(const std::string& name) {
    // A stem set "{a b}": one name per stem, in order, each expanded further.
    const std::size_t open = name.find('{');
    if (open != std::string::npos) {
        const std::size_t close = name.find('}', open);
        if (close == std::string::npos) throw std::runtime_error("unclosed stem set: " + name);
        std::vector<std::string> out;
        std::istringstream stems(name.substr(open + 1, close - open - 1));
        std::string stem;
        while (stems >> stem)
            for (const std::string& n : expand(name.substr(0, open) + stem + name.substr(close + 1))) out.push_back(n);
        return out;
    }
    const std::size_t dots = name.find("..");
    if (dots == std::string::npos) return {name};
    std::size_t low_begin = dots;
    while (low_begin > 0 && name[low_begin - 1] >= '0' && name[low_begin - 1] <= '9') --low_begin;
    std::size_t high_end = dots + 2;
    while (high_end < name.size() && name[high_end] >= '0' && name[high_end] <= '9') ++high_end;
    const int low = std::stoi(name.substr(low_begin, dots - low_begin));
    const int high = std::stoi(name.substr(dots + 2, high_end - dots - 2));
    std::vector<std::string> out;
    for (int i = low; i <= high; ++i) out.push_back(name.substr(0, low_begin) + std::to_string(i) + name.substr(high_end));
    return out;
}

// The function indices of a "‹k›" or "‹k=0-4,6›" marker, with the text
// around it; a name without marker gives index -1.
struct FAMILY_NAME {
    std::string before, after;
    std::vector<int> indices;
};

inline bool family_name(const std::string& name, FAMILY_NAME& out) {
    static const std::string open = "\u2039k", close = "\u203a";
    const std::size_t at = name.find(open);
    if (at == std::string::npos) return false;
    const std::size_t end = name.find(close, at);
    if (end == std::string::npos) throw std::runtime_error("unclosed function index: " + name);
    out.before = name.substr(0, at);
    out.after = name.substr(end + close.size());
    out.indices.clear();
    const std::string list = name.substr(at + open.size(), end - at - open.size());
    if (list.empty()) {
        for (int k = 0; k < 8; ++k) out.indices.push_back(k);
        return true;
    }
    for (const std::string& part : split(list.substr(1), ",")) {
        const std::vector<std::string> range = split(part, "-");
        const int low = std::stoi(range.at(0)), high = std::stoi(range.back());
        for (int k = low; k <= high; ++k) out.indices.push_back(k);
    }
    return true;
}

// The kinds of a params cell ("enum, int x", "time reference, pad 26" or "-").
inline std::vector<std::string> param_kinds_of(const std::string& cell) {
    std::vector<std::string> kinds;
    if (cell == "-") return kinds;
    for (const std::string& p : split(cell, ", ")) {
        const std::vector<std::string> words = split(p, " ");
        kinds.push_back(words[0] == "pad" && words.size() == 2 ? "pad" + words[1] : words[0]);
    }
    return kinds;
}

// The gated rules of a gated-pair row: the engineering-sample getter and its
// production twin ("_production" after the first word "rule" or "rules"),
// "same" and "no getter" as the generator reads them.
inline std::vector<RULE_ROW> pair_rows(const std::vector<std::string>& cells) {
    auto sides = [](const std::string& cell) {
        std::vector<std::string> two = split(cell, " | ");
        if (two.size() == 1) two.push_back(two[0]);
        return two;
    };
    const std::vector<std::string> decisions = sides(cells[4]), records = sides(cells[3]);
    std::vector<std::string> names;
    for (const std::string& cell_name : split(cells[0], ", "))
        for (const std::string& name : expand(cell_name)) names.push_back(name);
    std::vector<RULE_ROW> out;
    for (int side = 0; side < 2; ++side) {
        std::string decision = decisions.at(side);
        if (decision == "no getter") continue;
        if (decision == "same") decision = decisions.at(0);
        RULE_ROW r;
        for (const std::string& name : names) {
            std::string own = name;
            if (side == 1 && decisions.at(0) != "no getter") {
                const std::vector<std::string> words = split(name, "_");
                own.clear();
                bool put = false;
                for (const std::string& w : words) {
                    own += (own.empty() ? "" : "_") + w;
                    if (!put && (w == "rule" || w == "rules")) own += "_production", put = true;
                }
            }
            r.names.push_back(own);
        }
        r.alike.push_back(r.names);
        r.shape = 2;
        r.element = cells[2];
        r.param_kinds = param_kinds_of(records.at(side));
        r.decision = decision;
        r.flags = cells[5];
        out.push_back(std::move(r));
    }
    return out;
}

inline std::vector<RULE_ROW> read_rule_table(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<RULE_ROW> rows;
    std::vector<std::pair<std::string, std::string>> bar_cells;  // letter, name
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        if (++n == 1) continue;
        const std::vector<std::string> cells = split(line, "\t");
        if (cells.size() != 7) throw std::runtime_error(path + ": row of " + std::to_string(cells.size()) + " cells");
        RULE_ROW r;
        r.line = n;
        if (cells[1] == "bar") {
            // A BAR matrix row: the pattern (and the starred cell's name), the eight letters.
            const std::vector<std::string> texts = split(cells[0], ", ");
            FAMILY_NAME f;
            if (!family_name(texts[0], f)) throw std::runtime_error(path + ": BAR row without function index");
            std::istringstream letters(cells[4]);
            std::string cell;
            for (int k = 0; letters >> cell; ++k) {
                const std::string name = cell.back() == '*' ? texts.at(1).substr(1) : f.before + std::to_string(k) + f.after;
                bar_cells.push_back({cell.substr(0, 1), name});
            }
            continue;
        }
        if (cells[1] == "pair") {
            for (RULE_ROW& side : pair_rows(cells)) {
                side.line = n;
                rows.push_back(std::move(side));
            }
            continue;
        }
        const bool element_family = cells[2].find("\u2039k") != std::string::npos;
        std::vector<std::vector<std::string>> per_index(8);
        for (const std::string& cell_name : split(cells[0], ", ")) {
            if (cell_name.rfind("bar cell ", 0) == 0) {
                r.bar_letters.push_back(cell_name.substr(9));
                continue;
            }
            FAMILY_NAME f;
            if (family_name(cell_name, f)) {
                for (int k : f.indices) {
                    const std::string name = f.before + std::to_string(k) + f.after;
                    r.names.push_back(name);
                    per_index[element_family ? k : 0].push_back(name);
                }
                continue;
            }
            for (const std::string& name : expand(cell_name)) {
                r.names.push_back(name);
                per_index[0].push_back(name);
            }
        }
        for (auto& group : per_index)
            if (!group.empty()) r.alike.push_back(group);
        if (r.alike.empty()) r.alike.emplace_back();
        r.shape = std::stoi(cells[1]);
        r.element = cells[2];
        if (cells[3] != "-")
            for (const std::string& p : split(cells[3], ", ")) {
                const std::vector<std::string> words = split(p, " ");
                r.param_kinds.push_back(words[0] == "pad" && words.size() == 2 ? "pad" + words[1] : words[0]);
            }
        r.decision = cells[4];
        r.flags = cells[5];
        rows.push_back(r);
    }
    // The BAR matrix cells go to the row that names their letter.
    for (const auto& cell : bar_cells)
        for (RULE_ROW& r : rows)
            for (const std::string& letter : r.bar_letters)
                if (letter == cell.first) {
                    r.names.push_back(cell.second);
                    r.alike.at(0).push_back(cell.second);
                }
    return rows;
}

// The records of a list "[705/7754, F1]" of a source (S) or destination list.
inline PORT_VECTOR parse_records(const std::string& list, bool source) {
    PORT_VECTOR out;
    if (list.size() < 2 || list.front() != '[' || list.back() != ']') throw std::runtime_error("not a list: " + list);
    for (const std::string& item : split(list.substr(1, list.size() - 2), ", ")) {
        if (item.size() == 2 && item[0] == 'F')
            out.push_back({item[1] - '0', 720, source ? 9983 : 9224, -1});
        else {
            const std::vector<std::string> ap = split(item, "/");
            out.push_back({2, std::stoi(ap.at(0)), std::stoi(ap.at(1)),
                           static_cast<int16_t>(ap.size() > 2 ? std::stoi(ap[2]) : -1)});
        }
    }
    return out;
}

// The flag positions of a flags cell ("none", "0", "0 1", "0 1 2").
inline std::vector<int> tested_flags(const std::string& cell) {
    std::vector<int> out;
    if (cell == "none" || cell == "-") return out;
    std::istringstream in(cell.rfind("first ", 0) == 0 ? cell.substr(6) : cell);
    int p;
    while (in >> p) out.push_back(p);
    return out;
}

// The row of `rows` that exports `name`; an error naming `what` (the kind of
// table) when no row does.
template <class ROW>
const ROW& row_named(const std::vector<ROW>& rows, const std::string& name, const char* what) {
    for (const ROW& r : rows)
        if (std::find(r.names.begin(), r.names.end(), name) != r.names.end()) return r;
    throw std::runtime_error(name + " is in no " + what);
}

// The rule tables of a table directory (the "_rules.tsv" files and the
// always-false table; not the port getters), in name order.
inline std::vector<std::string> rule_table_paths(const std::string& dir) {
    std::vector<std::string> files;
    DIR* d = opendir(dir.c_str());
    if (!d) throw std::runtime_error("cannot list " + dir);
    while (dirent* e = readdir(d)) {
        const std::string f = e->d_name;
        if ((f.size() > 10 && f.compare(f.size() - 10, 10, "_rules.tsv") == 0) || f == "rbc_always_false.tsv")
            files.push_back(dir + "/" + f);
    }
    closedir(d);
    std::sort(files.begin(), files.end());
    return files;
}

// One port entry of the connection states as the rule engine lays it out.
struct CONNECT_ENTRY {
    ENUM_VECTOR states;
    bool is_valid;
};

// The number of connection-state entries a hand-written row declares
// ("connect N" in its decision cell), 0 for every other row.
inline std::size_t connect_count(const RULE_ROW& row) {
    const std::size_t at = row.shape == 8 ? row.decision.find("connect ") : std::string::npos;
    return at == std::string::npos ? 0 : static_cast<std::size_t>(std::stoi(row.decision.substr(at + 8)));
}

// The names of the hand-written exports of a table directory.
inline std::vector<std::string> read_hand_written_exports(const std::string& dir) {
    std::ifstream in(dir + "/rbc_exports.tsv");
    std::vector<std::string> names;
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        if (++n > 1 && !line.empty()) names.push_back(split(line, "\t")[0]);
    return names;
}

}  // namespace rbctest
