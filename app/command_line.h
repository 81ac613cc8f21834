// What trelvane answers when it is started with an argument: its name and version for
// "-h" and "-v", a hint for anything else. The window is not opened then.
#pragma once

#include <string>

// The version shown by the command line and in the window's version field.
inline constexpr const char* version_text = TRELVANE_VERSION;

// The message for the first command-line argument (further arguments are ignored).
std::string command_line_answer(const std::string& first_argument);
