// Model files written by the BLIF front-end tests into their working folder.
#pragma once

#include <fstream>
#include <string>

// Writes `text` byte for byte to `name` and returns the name.
inline std::string write_model_file(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << text;
    return name;
}

inline std::string read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
