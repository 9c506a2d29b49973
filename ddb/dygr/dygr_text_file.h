// The builder's text files: written whole beside their final name and renamed
// over it, so that a file appears complete or not at all.
#pragma once

#include <string>

// False (and no file, an older one left as it was) when the text cannot be written.
bool dygr_write_text_file_whole(const std::string& path, const std::string& text);
