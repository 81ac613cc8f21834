// Builds the one message that trelvane shows when started with an argument.
#include "app/command_line.h"

#include <filesystem>
#include <system_error>

// Recognises a model path or picks a text answer for the first argument. Empty and dash-led
// arguments are rejected before the disk is consulted, and the error_code makes a failed lookup
// answer false instead of throwing.
bool names_model_file(const std::string& first_argument) {
    if (first_argument.empty() || first_argument[0] == '-') {
        return false;
    }
    std::error_code error;
    return std::filesystem::is_regular_file(first_argument, error);
}

std::string command_line_answer(const std::string& first_argument) {
    if (first_argument == "-h" || first_argument == "-v") {
        return std::string("        trelvane: symbolic analyser of blif files\n"
                           "        author Quenvel, version ") +
               version_text;
    }
    return "unknown option ...try no option or -h !";
}
