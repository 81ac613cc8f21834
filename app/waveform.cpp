#include "app/waveform.h"

#include <algorithm>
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
            wave.roles.push_back(signal_role::state);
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

waveform arranged(const waveform& wave, const std::string& checked,
                  const std::vector<std::string>& outputs, const std::vector<std::string>& inputs) {
    auto among = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // Rank 0: the checked output; 1: outputs; 2: inputs; 3: the rest.
    auto rank = [&](std::size_t row) {
        const std::string& name = wave.names[row];
        return name == checked ? 0 : among(outputs, name) ? 1 : among(inputs, name) ? 2 : 3;
    };
    waveform result;
    result.steps = wave.steps;
    for (int group = 0; group < 4; ++group) {
        for (std::size_t row = 0; row < wave.names.size(); ++row) {
            if (rank(row) == group) {
                result.names.push_back(wave.names[row]);
                result.values.push_back(wave.values[row]);
                result.roles.push_back(group <= 1   ? signal_role::output
                                       : group == 2 ? signal_role::input
                                                    : signal_role::state);
            }
        }
    }
    return result;
}
