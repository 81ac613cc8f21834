// Running a shell command from a test and keeping what it writes on its standard output.
#pragma once

#include <cstdio>
#include <string>

inline std::string command_output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, count);
    pclose(pipe);
    return out;
}
