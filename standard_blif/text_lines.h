// A standard BLIF file as logical lines of words: comments dropped, continued lines joined,
// carriage returns removed, each word keeping the number of the line it stands on.
#pragma once

#include <string>
#include <vector>

struct blif_word {
    std::string text;
    int line = 0;
};

using blif_line = std::vector<blif_word>; // never empty

// A name is any run of characters other than blanks (space, tab, vertical tab, form feed,
// carriage return); `#` starts a comment up to the line end; a backslash ending a line
// (blanks may follow it) joins the next line to it.
std::vector<blif_line> split_blif_lines(const std::string& text);
