#include "app/waveform.h"

#include <cstdlib>
#include <map>
#include <sstream>

int waveform::row_of(const std::string& name) const {
    for (std::size_t row = 0; row < names.size(); ++row) {
        if (names[row] == name) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

std::optional<waveform> read_vcd(const std::string& text) {
    waveform wave;
    std::map<std::string, std::size_t> row_of_code;
    std::vector<char> current;
    std::istringstream lines(text);
    std::string line;
    bool timed = false;
    long time = -1;
    // Every value of the step that ends at the time stamp `until`, for the steps up to it.
    auto close_steps = [&](long until) {
        for (; time >= 0 && time < until; ++time) {
            for (std::size_t row = 0; row < current.size(); ++row) {
                wave.values[row] += current[row];
            }
        }
    };
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.rfind("$var", 0) == 0) {
            std::istringstream words(line);
            std::string var, type, width, code, name, word;
            words >> var >> type >> width >> code >> name;
            while (words >> word && word != "$end") {
                name += " " + word;
            }
            row_of_code[code] = wave.names.size();
            wave.names.push_back(name);
            wave.values.emplace_back();
            current.push_back('x');
        } else if (!line.empty() && line[0] == '#') {
            char* end = nullptr;
            const long stamp = std::strtol(line.c_str() + 1, &end, 10);
            if (*end != '\0' || stamp < time) {
                return std::nullopt;
            }
            close_steps(stamp);
            time = stamp;
            timed = true;
        } else if (line.size() >= 2 && (line[0] == '0' || line[0] == '1' || line[0] == 'x' ||
                                        line[0] == 'X' || line[0] == 'z' || line[0] == 'Z')) {
            const auto found = row_of_code.find(line.substr(1));
            if (found != row_of_code.end()) {
                current[found->second] = line[0] == '0' || line[0] == '1' ? line[0] : 'x';
            }
        }
    }
    if (wave.names.empty() || !timed) {
        return std::nullopt;
    }
    wave.steps = static_cast<std::size_t>(time);
    return wave;
}
