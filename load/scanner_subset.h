// Whether the BLIF scanner reads a text whole: it copies to the log, and so drops from the
// model, every character outside its token set (a `$` or `[` in a name, a carriage
// return, a digit 2 to 9 standing alone, a dot that begins no directive of the subset).
#pragma once

#include <string>

// The characters that the scanner would copy, in order; empty when it reads the text whole.
std::string characters_outside_scanner(const std::string& text);
