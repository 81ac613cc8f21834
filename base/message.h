// Message boxes for the user. The core shows them through one replaceable function:
// the window installs a modal box, the batch command and the tests install their own.
#pragma once

#include <functional>
#include <string>

// Shows the text literally (never read as a format) and returns once it was seen.
void fl_show_Smessages(const std::string& text);

using message_function = std::function<void(const std::string& text)>;

// Installs the function that fl_show_Smessages calls; returns the previous one.
// Without one, the text goes to the standard error stream followed by a line end.
message_function set_message_function(message_function show);
