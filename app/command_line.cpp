// Builds the one message that trelvane shows when started with an argument.
#include "app/command_line.h"

std::string command_line_answer(const std::string& first_argument) {
    if (first_argument == "-h" || first_argument == "-v") {
        return std::string("        trelvane: symbolic analyser of blif files\n"
                           "        author Quenvel, version ") +
               version_text;
    }
    return "unknown option ...try no option or -h !";
}
