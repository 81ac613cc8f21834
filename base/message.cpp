/*
 * Keeps the one installed function in a function-local static, so that it is constructed by the
 * first call, even during static initialization.
 */
#include "base/message.h"

#include <iostream>
#include <utility>

namespace {
message_function& current_function() {
    static message_function show;
    return show;
}
} // namespace

void fl_show_Smessages(const std::string& text) {
    if (current_function()) {
        current_function()(text);
        return;
    }
    std::cerr << text << std::endl;
}

message_function set_message_function(message_function show) {
    return std::exchange(current_function(), std::move(show));
}
