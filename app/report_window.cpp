/*
 * Shows a text file in a window that is built once and stays hidden until the first show. Each
 * show replaces the text in the shared buffer, so the display follows without new widgets. Closing
 * only hides the window, which is then ready for the next show.
 */
#include "app/report_window.h"

#include <fstream>
#include <sstream>

namespace {
constexpr int window_width = 760;
constexpr int window_height = 560;
constexpr int margin = 10;
constexpr int button_height = 30;
} // namespace

report_window::report_window() {
    window = new Fl_Double_Window(window_width, window_height, "report");
    // 740 by 500 pixels: the height leaves three margins of 10 and the button's 30 out of 560.
    text = new Fl_Text_Display(margin, margin, window_width - 2 * margin,
                               window_height - 3 * margin - button_height);
    text->buffer(&buffer_);
    text->textfont(FL_COURIER);
    text->textsize(13);
    close_button =
        new Fl_Button(window_width - margin - 100, window_height - margin - button_height, 100,
                      button_height, "Close");
    close_button->tooltip("Close this window (Escape)");
    close_button->callback([](Fl_Widget*, void* w) { static_cast<Fl_Window*>(w)->hide(); }, window);
    window->end();
    window->resizable(text);
    // Escape and the window manager close the window; the program goes on.
    window->callback([](Fl_Widget* w, void*) { w->hide(); });
}

report_window::~report_window() {
    // The display lets go of the buffer before it is deleted as a child of the window.
    text->buffer(nullptr);
    delete window;
}

void report_window::show(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    if (in) {
        content << in.rdbuf();
    } else {
        content << "cannot read the report '" << path << "'\n";
    }
    buffer_.text(content.str().c_str());
    window->copy_label(("report: " + path).c_str());
    window->show();
}
