// The window that shows the report of the last check as text.
#pragma once

#include <string>

#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

class report_window {
public:
    report_window();
    ~report_window();
    report_window(const report_window&) = delete;
    report_window& operator=(const report_window&) = delete;

    // Reads the report anew and shows it; the text tells when the file cannot be read.
    void show(const std::string& path);

    Fl_Double_Window* window;
    Fl_Text_Display* text;
    Fl_Button* close_button;

private:
    Fl_Text_Buffer buffer_;
};
