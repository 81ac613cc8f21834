// Running yosys in a private temporary folder and taking back the BLIF it writes.
#include "verilog/yosys.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const install_hint =
    "yosys is needed to read Verilog and was not found: install it (apt-get install yosys)";

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The yosys program on the search path, or empty.
std::string find_yosys() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / "yosys";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return "";
}

// A file name goes to yosys in double quotes, a module name as it is.
bool quotable(const std::string& file) {
    return file.find_first_of("\"\n\r") == std::string::npos;
}

bool plain_word(const std::string& name) {
    return name.find_first_of("\" \t\n\r\v\f") == std::string::npos;
}

// The steps after the design is read and its top chosen.
std::string steps_to_blif(const fs::path& blif) {
    std::ostringstream out;
    out << "proc\nflatten\nmemory\nasync2sync\n"
        // Registers with an enable or a reset stay plain registers before a multiplexer:
        // BLIF latches have neither.
        << "opt -nodffe -nosdff\ndffunmap\ntechmap\nopt -nodffe -nosdff\n"
        << "write_blif -cname -attr \"" << blif.string() << "\"\n";
    return out.str();
}

std::string script(const std::string& design, const std::string& top, const fs::path& blif) {
    const bool system_verilog = ends_with(design, ".sv");
    std::ostringstream out;
    // -formal defines FORMAL and keeps assert, assume and cover statements as cells, which
    // write_blif names (-cname) and places (-attr src).
    out << "read_verilog -formal " << (system_verilog ? "-sv " : "") << "\"" << design << "\"\n"
        << "hierarchy -check " << (top.empty() ? "-auto-top" : "-top " + top) << "\n"
        << steps_to_blif(blif);
    return out.str();
}

// Runs yosys on the script with its output in `log`, in the folder `where` when one is
// given; returns its exit status, or -1.
int run_yosys(const std::string& yosys, const fs::path& script_file, const fs::path& log,
              const fs::path& where = {}) {
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (!where.empty() && chdir(where.c_str()) != 0)
            _exit(127);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        execl(yosys.c_str(), "yosys", "-s", script_file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The lines of yosys's output that say what went wrong.
std::string error_lines(const std::string& log) {
    std::istringstream lines(log);
    std::string line;
    std::string errors;
    while (std::getline(lines, line)) {
        if (line.find("ERROR") != std::string::npos)
            errors += (errors.empty() ? "" : "\n") + line;
    }
    return errors.empty() ? log : errors;
}

class temporary_folder {
public:
    temporary_folder() {
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "trelvane-verilog-XXXXXX").string();
        if (!error && mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~temporary_folder() {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    temporary_folder(const temporary_folder&) = delete;
    temporary_folder& operator=(const temporary_folder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// What yosys wrote, or why it wrote nothing; `what` names the design in messages.
yosys_blif take_blif(int status, const fs::path& blif, const fs::path& log,
                     const std::string& what) {
    yosys_blif result;
    result.log = file_text(log);
    if (status != 0 || !fs::exists(blif)) {
        result.message =
            "yosys could not read " + what +
            (status == 127 ? std::string(": it did not start") : ":\n" + error_lines(result.log));
        return result;
    }
    result.blif = file_text(blif);
    result.written = true;
    return result;
}

} // namespace

bool is_verilog_file(const std::string& path) {
    return ends_with(path, ".v") || ends_with(path, ".sv");
}

yosys_blif verilog_to_blif(const std::string& design, const std::string& top) {
    yosys_blif result;
    const std::string yosys = find_yosys();
    if (yosys.empty()) {
        result.message = install_hint;
        return result;
    }
    std::error_code error;
    const std::string absolute = fs::absolute(design, error).string();
    if (!quotable(absolute)) {
        result.message = "yosys cannot be given a file name holding a double quote or a line end";
        return result;
    }
    if (!plain_word(top)) {
        result.message = "no module is named '" + top + "': a module name holds no blank or quote";
        return result;
    }
    const temporary_folder folder;
    if (folder.path().empty()) {
        result.message = "no temporary folder for yosys could be made";
        return result;
    }
    const fs::path script_file = folder.path() / "read.ys";
    const fs::path blif = folder.path() / "design.blif";
    const fs::path log = folder.path() / "yosys.log";
    // yosys runs beside the design and reads it by its file name: the names it makes up
    // for internal signals, which a trace may show, then hold no folder of the machine.
    const fs::path design_path(absolute);
    std::ofstream(script_file) << script(design_path.filename().string(), top, blif);
    return take_blif(run_yosys(yosys, script_file, log, design_path.parent_path()), blif, log,
                     design);
}

yosys_blif script_to_blif(const std::string& script, const std::string& folder,
                          const std::string& what) {
    yosys_blif result;
    const std::string yosys = find_yosys();
    if (yosys.empty()) {
        result.message = install_hint;
        return result;
    }
    const fs::path script_file = fs::path(folder) / "trelvane-read.ys";
    const fs::path blif = fs::path(folder) / "trelvane-design.blif";
    const fs::path log = fs::path(folder) / "trelvane-yosys.log";
    std::ofstream(script_file) << script << steps_to_blif(blif);
    return take_blif(run_yosys(yosys, script_file, log, folder), blif, log, what);
}
