// JSON text for the batch command's machine-readable results.
#pragma once

#include <string>
#include <string_view>

// The text as a JSON string literal, quotes included. Valid UTF-8 passes unchanged;
// control characters and bytes that are not part of valid UTF-8 are written as \u00XX
// escapes (such a byte reads as its Latin-1 character), so the result is always valid.
std::string json_string(std::string_view text);
