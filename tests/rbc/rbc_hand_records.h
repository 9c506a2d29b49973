// The records of the hand-written getters, read from the one table that
// gives them (h/data/rbc/rbc_hand_records.tsv, checked by the getter
// generator): per export the container's element, the call's form and the
// record's members, from which tests and fuzz targets build records of
// exactly the size and layout the getter is given by the rule engine.
#pragma once

#include <cstddef>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "rbc_harness.h"

namespace rbctest {

struct HAND_RECORD {
    std::string name;
    std::string element;  // codes, unsigned, bools, time_ranges, int_ranges, patterns
    bool five = false;    // the five-argument form
    bool lanes = false;   // a lane pattern (a bit vector) at byte 0 of the record
    std::size_t first = 0;           // the five-argument form's first record, in bytes
    std::vector<std::string> kinds;  // the members in order ("int", "time", "bool_vector", "pad3"...)
    std::size_t size = 0;            // the record's length in bytes
};

// The member kinds of a record cell ("int termination, time data_rate",
// "bool_vector lanes, bool mode", "pad 4", "-") in the form RECORD takes.
inline std::vector<std::string> record_kinds(const std::string& cell) {
    std::vector<std::string> kinds;
    if (cell == "-") return kinds;
    for (const std::string& member : split(cell, ", ")) {
        const std::string kind = member.substr(0, member.find(' '));
        kinds.push_back(kind == "pad" ? "pad" + member.substr(4) : kind);
    }
    return kinds;
}

inline std::vector<HAND_RECORD> load_hand_records(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<HAND_RECORD> rows;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (n == 1) continue;
        const std::vector<std::string> c = split(line, "\t");
        if (c.size() != 4) throw std::runtime_error(path + ":" + std::to_string(n) + ": not four cells");
        HAND_RECORD r;
        r.name = c[0];
        r.element = c[1];
        r.five = c[2].compare(0, 5, "five ") == 0;
        r.lanes = c[2] == "seven lanes";
        if (r.five) r.first = std::stoul(c[2].substr(5));
        r.kinds = record_kinds(c[3]);
        if (r.lanes && (r.kinds.empty() || r.kinds[0] != "bool_vector"))
            throw std::runtime_error(path + ":" + std::to_string(n) + ": a lane record begins with its pattern");
        r.size = RECORD(r.kinds).size();
        rows.push_back(r);
    }
    return rows;
}

#ifdef RBC_TABLE_DIR
inline const std::vector<HAND_RECORD>& hand_records() {
    static const std::vector<HAND_RECORD> rows = load_hand_records(std::string(RBC_TABLE_DIR) + "/rbc_hand_records.tsv");
    return rows;
}

// The member kinds of one hand-written getter's record.
inline const std::vector<std::string>& hand_kinds(const std::string& name) {
    for (const HAND_RECORD& r : hand_records())
        if (r.name == name) return r.kinds;
    throw std::runtime_error(name + ": not in rbc_hand_records.tsv");
}
#endif

}  // namespace rbctest
