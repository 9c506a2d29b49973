/*
 * Feeds library text to its readers line by line: next() fetches and counts a line, the cheap
 * guards tell whether a pattern is worth trying on it, and dev_kp_group() takes out what the
 * pattern matched. The count lives with the caller through a pointer, so fail() names the line
 * last delivered.
 */
#include "dev_kp_text.h"

#include "dev_grammar.h"
#include "diagpost.h"

bool DEV_KP_TEXT_INPUT::next(DEV_STRING& line) {
    line.clear();
    const bool more = input.getline(&line);
    // A last line without a line end can arrive together with the end signal; it is still
    // delivered and counted.
    if (!more && line.empty()) return false;
    ++*line_number;
    return true;
}

void DEV_KP_TEXT_INPUT::fail(const char* source_file, int source_line, const std::string& message) const {
    dev_grammar_report_error(source_file, source_line, DEV_STRING(path.fullpath().c_str()), *line_number,
                             DEV_STRING(message.c_str()), true);
    // Not reached: the fatal report raises the internal error itself.
    MSG_INTERNAL_ERROR::report(message.c_str(), VX_MODULE_TAG, source_file, source_line);
}

std::string dev_kp_group(const DEV_REGEXP& re, int n) {
    DEV_STRING g;
    re.group(n, g);
    return std::string(g.c_str(), g.size());
}

void dev_kp_group(const DEV_REGEXP& re, const DEV_STRING& line, int n, std::string* out) {
    const VTL_REGEXP::RANGE r = re.group_range(static_cast<std::size_t>(n));
    if (n < 0 || r.empty() || r.end() > line.size()) {
        out->clear();
        return;
    }
    out->assign(line.data() + r.begin(), r.size());
}

namespace {
std::size_t first_non_blank(const DEV_STRING& line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\f' ||
                               line[i] == '\v'))
        ++i;
    return i;
}
}  // namespace

bool dev_kp_starts_with_word(const DEV_STRING& line, const char* word) {
    const std::size_t i = first_non_blank(line);
    const std::size_t n = std::char_traits<char>::length(word);
    // Only a prefix test: for the word "input" the line "  inputs" passes too, so the pattern
    // still has to decide.
    return line.compare(i, n, word) == 0;
}

bool dev_kp_has_equals(const DEV_STRING& line) { return line.find('=') != DEV_STRING::npos; }

bool dev_kp_blank_or_comment(const DEV_STRING& line) {
    const std::size_t i = first_non_blank(line);
    return i == line.size() || line[i] == '#' || line[i] == '|' || line[i] == '/';
}
