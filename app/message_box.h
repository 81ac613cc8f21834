// The message box that the window installs behind fl_show_Smessages.
#pragma once

#include <string>

// Shows the text literally in FLTK's modal message box and returns once it is closed.
void show_in_message_box(const std::string& text);
