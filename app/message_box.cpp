// FLTK's modal message box for fl_show_Smessages. The text is handed over as an argument
// of a fixed "%s" format, so a percent sign in a path or a name is shown as written.
#include "app/message_box.h"

#include <algorithm>
#include <memory>

#include <FL/fl_ask.H>

void show_in_message_box(const std::string& text) {
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::copy(text.begin(), text.end(), copy.get());
    copy[text.size()] = '\0';
    fl_message("%s", copy.get());
}
