// What trelvane does with a command-line argument: an existing file is a model that the
// window opens with; otherwise trelvane answers with one message, its name and version for
// "-h" and "-v", a hint for anything else, and the window is not opened.
#pragma once

#include <string>

// The version shown by the command line and in the window's version field.
inline constexpr const char* version_text = TRELVANE_VERSION;

// Whether the first argument names a file to open the window with: an existing regular file
// (or a link to one). An option never does, as no file name starts with '-' here.
bool names_model_file(const std::string& first_argument);

// The message for the first command-line argument (further arguments are ignored).
std::string command_line_answer(const std::string& first_argument);
