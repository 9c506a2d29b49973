#include "dev_kp_text.h"

#include "dev_grammar.h"
#include "diagpost.h"

bool DEV_KP_TEXT_INPUT::next(DEV_STRING& line) {
    line.clear();
    const bool more = input.getline(&line);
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
