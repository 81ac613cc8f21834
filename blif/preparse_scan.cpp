// Word-by-word scan of a BLIF file for its declarations, driven by a small state machine.
// Lines play no part: a word counts the same wherever its line ends.
#include "blif/preparse_scan.h"

#include <fstream>
#include <iostream>

namespace {

enum class scan_state { before_model, model_line, inputs, outputs, logic, after_latch, ended };

// Reads the next blank-separated word into `word`. When no word is left (or the stream
// fails) `word` keeps its previous text. Returns false once the end of the file is reached.
bool read_word(std::istream& in, std::string& word) {
    std::string next;
    if (!(in >> next))
        return false;
    word = std::move(next);
    return !in.eof();
}

bool is_cover_row(const std::string& word) {
    const char first = word[0];
    return (first >= '0' && first <= '9') || first == '-';
}

bool is_declared(const blif_declaration_scan& scan, const std::string& word) {
    return scan.inputs.count(word) || scan.outputs.count(word) || scan.registers.count(word);
}

// The directives that end a header list or a logic block and open the next part.
bool opens_part(const std::string& word, scan_state& state) {
    if (word == ".names")
        state = scan_state::logic;
    else if (word == ".latch")
        state = scan_state::after_latch;
    else if (word == ".end")
        state = scan_state::ended;
    else
        return false;
    return true;
}

} // namespace

blif_declaration_scan scan_declarations(const char* path) {
    blif_declaration_scan scan;
    std::ifstream in(path);
    std::string word;
    scan_state state = scan_state::before_model;

    // The word of an iteration that finds no further word is the previous one, processed
    // once more; the loop stops after the iteration that reaches the end of the file.
    bool more = static_cast<bool>(in);
    while (more) {
        more = read_word(in, word);
        if (word == "\\")
            more = read_word(in, word) && more;

        switch (state) {
        case scan_state::before_model:
            if (word == ".model")
                state = scan_state::model_line;
            break;
        case scan_state::model_line:
            if (word == ".inputs")
                state = scan_state::inputs;
            else if (word == ".outputs")
                state = scan_state::outputs;
            else
                opens_part(word, state);
            break;
        case scan_state::inputs:
            if (word == ".outputs")
                state = scan_state::outputs;
            else if (!opens_part(word, state))
                scan.inputs.insert(word);
            break;
        case scan_state::outputs:
            if (!opens_part(word, state))
                scan.outputs.insert(word);
            break;
        case scan_state::logic:
            if (!opens_part(word, state) && !is_cover_row(word) && !is_declared(scan, word))
                scan.locals.insert(word);
            break;
        case scan_state::after_latch:
            if (word == ".end") {
                state = scan_state::ended;
            } else if (word == ".names") {
                state = scan_state::logic;
            } else {
                scan.latch_inputs.insert(word);
                scan.latch_input_list.push_back(word);
                more = read_word(in, word) && more;
                scan.registers.insert(word);
                scan.register_list.push_back(word);
                more = read_word(in, word) && more;
                state = scan_state::logic;
            }
            break;
        case scan_state::ended:
            std::cerr << "preparsing file ..." << std::endl;
            break;
        }
    }
    return scan;
}
