// The text form of hard blocks (see hardblocks.h): read line by line, blocks
// made in the factory, sub-blocks resolved once every block is known.
#include <sstream>
#include <vector>

#include "hardblocks.h"

namespace {
// A sub line waiting for its block to be defined. It keeps its own line number, as the reader is
// past that line when an unknown type or a repeated instance is found.
struct PENDING_SUB {
    IHC_BLOCK* parent;
    std::string instance;
    std::string type;
    int line;
};

bool fail(std::string* error, int line, const std::string& what) {
    if (error) *error = "line " + std::to_string(line) + ": " + what;
    return false;
}
}  // namespace

// Stops at the first error. Blocks made up to then stay in the factory, so a caller that retries
// with the same factory will find their names taken.
IHC_BLOCK* ihc_read_text_form(const std::string& text, IHC_FACTORY_MANAGER& factory, std::string* error) {
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    IHC_BLOCK* current = nullptr;
    std::string top;
    std::vector<PENDING_SUB> subs;
    while (std::getline(in, raw)) {
        ++line;
        // A comment may follow other words on a line. The split at white space also drops a
        // carriage return at the line's end.
        const std::size_t hash = raw.find('#');
        if (hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.empty()) continue;
        const std::string& key = w[0];
        if (key == "block") {
            if (current) { fail(error, line, "block " + current->get_name() + " has no end"); return nullptr; }
            if (w.size() != 2) { fail(error, line, "expected 'block NAME'"); return nullptr; }
            current = factory.create_block(w[1]);
            // Also reached when the factory held a block of this name before the reading began.
            if (!current) { fail(error, line, "block " + w[1] + " is defined twice"); return nullptr; }
        } else if (key == "end") {
            if (!current || w.size() != 1) { fail(error, line, "'end' outside a block"); return nullptr; }
            current = nullptr;
        } else if (key == "in" || key == "out" || key == "inout") {
            if (!current) { fail(error, line, "ports outside a block"); return nullptr; }
            const IHC_PORT_TYPE type =
                key == "in" ? IHC_PORT_TYPE_INPUT : key == "out" ? IHC_PORT_TYPE_OUTPUT : IHC_PORT_TYPE_INOUT;
            // The type is valid and the words are not empty, so add_port can fail only for a
            // repeated name.
            for (std::size_t i = 1; i < w.size(); ++i)
                if (!current->add_port(w[i], type))
                    { fail(error, line, "port " + w[i] + " is declared twice"); return nullptr; }
        } else if (key == "sub") {
            if (!current || w.size() != 3) { fail(error, line, "expected 'sub INSTANCE TYPE' in a block"); return nullptr; }
            subs.push_back({current, w[1], w[2], line});
        } else if (key == "top") {
            if (current || w.size() != 2) { fail(error, line, "expected 'top NAME' outside a block"); return nullptr; }
            // Only noted here, so the line may come before its block; the last of several top
            // lines counts.
            top = w[1];
        } else {
            { fail(error, line, "unknown line '" + key + "'"); return nullptr; }
        }
    }
    if (current) { fail(error, line, "block " + current->get_name() + " has no end"); return nullptr; }
    for (const PENDING_SUB& s : subs) {
        // The search covers the whole factory, so a sub line may also name a block that was there
        // before this text.
        IHC_BLOCK* type = factory.get_block(s.type);
        if (!type) { fail(error, s.line, "unknown block " + s.type); return nullptr; }
        if (!s.parent->add_sub_block(type, s.instance))
            { fail(error, s.line, "instance " + s.instance + " is declared twice"); return nullptr; }
    }
    if (top.empty()) { fail(error, line, "no 'top' line"); return nullptr; }
    IHC_BLOCK* t = factory.get_block(top);
    if (!t) { fail(error, line, "unknown top block " + top); return nullptr; }
    // Since blocks may name later ones, a block can end up containing itself; that shows only now
    // that the sub-blocks are linked. Errors from here on give the number of the last line read.
    const std::string tree = t->check_tree();
    if (!tree.empty()) { fail(error, line, tree); return nullptr; }
    return t;
}
