// The line source of the hard-cell text readers: the open stream, the file's
// path for messages and the shared line counter; errors are reported as the
// "Error at ..." debug line, then the internal error with the message.
#pragma once

#include <string>

#include "dev_archive.h"
#include "dev_utility.h"
#include "filepaths.h"
#include "vx_export.h"

struct VX_EXPORT DEV_KP_TEXT_INPUT {
    const FIO_PATH& path;
    DEV_ARCHIVE& input;
    int* line_number;

    // The next line (without its line end) into `line`; false at the end.
    bool next(DEV_STRING& line);
    // Does not return.
    [[noreturn]] void fail(const char* source_file, int source_line, const std::string& message) const;
};

#define DEV_KP_FAIL(in, message) (in).fail(__FILE__, __LINE__, (message))

// Cheap guards that hold whenever the line pattern of the same name can
// match, so that the pattern is tried only where it may: the first word
// after the blanks is `word`; the line holds an equals sign; the line is
// blank or a comment.
VX_EXPORT bool dev_kp_starts_with_word(const DEV_STRING& line, const char* word);
VX_EXPORT bool dev_kp_has_equals(const DEV_STRING& line);
VX_EXPORT bool dev_kp_blank_or_comment(const DEV_STRING& line);

// Group n of the last match as a standard string.
VX_EXPORT std::string dev_kp_group(const DEV_REGEXP& re, int n);
// The same into `out` (its storage reused), taken from `line`, the text the
// last match ran on.
VX_EXPORT void dev_kp_group(const DEV_REGEXP& re, const DEV_STRING& line, int n, std::string* out);
