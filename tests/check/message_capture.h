// Collects the texts shown in message boxes while it lives, instead of showing them.
#pragma once

#include <string>
#include <vector>

#include "base/message.h"

class message_capture {
public:
    message_capture()
        : previous_(
              set_message_function([this](const std::string& text) { texts.push_back(text); })) {}
    ~message_capture() { set_message_function(previous_); }
    message_capture(const message_capture&) = delete;
    message_capture& operator=(const message_capture&) = delete;

    std::vector<std::string> texts;

private:
    message_function previous_;
};
