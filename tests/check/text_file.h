// Reading a report back whole, for comparing it with the expected text.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline std::string read_text_file(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
