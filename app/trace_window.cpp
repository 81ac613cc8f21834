#include "app/trace_window.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/fl_draw.H>

#include "base/message.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {
constexpr int window_width = 900;
constexpr int window_height = 560;
constexpr int button_height = 30;
constexpr int margin = 10;

const Fl_Color high_color = fl_rgb_color(0, 140, 0);
const Fl_Color unknown_color = fl_rgb_color(200, 200, 200);
const Fl_Color mark_color = FL_RED;
const Fl_Color output_color = fl_rgb_color(0, 0, 170);
const Fl_Color input_color = fl_rgb_color(120, 60, 0);
} // namespace

waveform_view::waveform_view(int x, int y, const waveform& wave, int checked_row)
    : Fl_Widget(x, y, name_width + static_cast<int>(wave.steps) * step_width + margin,
                (static_cast<int>(wave.names.size()) + 1) * row_height),
      wave_(wave), checked_row_(checked_row) {}

void waveform_view::draw() {
    fl_push_clip(x(), y(), w(), h());
    fl_color(FL_WHITE);
    fl_rectf(x(), y(), w(), h());
    // A run from reset: the reset steps, where its marker is 1, are greyed across every row.
    if (const int marker = wave_.row_of("reset_steps"); marker >= 0) {
        const std::string& marks = wave_.values[static_cast<std::size_t>(marker)];
        const auto reset_steps = static_cast<int>(marks.find_first_not_of('1'));
        fl_color(fl_rgb_color(215, 215, 215));
        fl_rectf(x() + name_width, y(),
                 (reset_steps < 0 ? static_cast<int>(marks.size()) : reset_steps) * step_width,
                 h());
    }
    // The deciding step is the last one: its column is shaded across every row.
    const int last = static_cast<int>(wave_.steps) - 1;
    if (checked_row_ >= 0 && last >= 0) {
        fl_color(fl_rgb_color(255, 225, 225));
        fl_rectf(x() + name_width + last * step_width, y(), step_width, h());
    }
    // The header names the groups in the colours of their rows.
    fl_font(FL_HELVETICA, 11);
    int legend_x = x() + 4;
    for (const auto& [word, colour] : {std::pair<const char*, Fl_Color>{"outputs", output_color},
                                       {"inputs", input_color},
                                       {"registers", FL_BLACK}}) {
        fl_color(colour);
        fl_draw(word, legend_x, y(), name_width, row_height, FL_ALIGN_LEFT);
        legend_x += static_cast<int>(fl_width(word)) + 8;
    }
    fl_font(FL_HELVETICA, 12);
    fl_color(FL_DARK3);
    for (std::size_t step = 0; step < wave_.steps; ++step) {
        const int left = x() + name_width + static_cast<int>(step) * step_width;
        fl_line(left, y(), left, y() + h());
        fl_color(FL_BLACK);
        fl_draw(std::to_string(step).c_str(), left, y(), step_width, row_height, FL_ALIGN_CENTER);
        fl_color(FL_DARK3);
    }
    for (std::size_t row = 0; row < wave_.names.size(); ++row) {
        draw_row(static_cast<int>(row), y() + (static_cast<int>(row) + 1) * row_height);
    }
    fl_pop_clip();
}

void waveform_view::draw_row(int row, int top) {
    const bool checked = row == checked_row_;
    const signal_role role = wave_.roles[static_cast<std::size_t>(row)];
    fl_font(checked ? FL_HELVETICA_BOLD : FL_HELVETICA, 12);
    fl_color(checked                       ? mark_color
             : role == signal_role::output ? output_color
             : role == signal_role::input  ? input_color
                                           : FL_BLACK);
    fl_draw(wave_.names[static_cast<std::size_t>(row)].c_str(), x() + 4, top, name_width - 8,
            row_height, FL_ALIGN_LEFT | FL_ALIGN_CLIP);
    const std::string& values = wave_.values[static_cast<std::size_t>(row)];
    const int high = top + 5;
    const int low = top + row_height - 5;
    char previous = 0;
    for (std::size_t step = 0; step < values.size(); ++step) {
        const int left = x() + name_width + static_cast<int>(step) * step_width;
        const char value = values[step];
        if (value == 'x') {
            fl_color(unknown_color);
            fl_rectf(left + 1, high, step_width - 1, low - high);
        } else {
            fl_color(value == '1' ? high_color : FL_BLACK);
            fl_line_style(FL_SOLID, 2);
            const int level = value == '1' ? high : low;
            if (previous != 0 && previous != value && previous != 'x') {
                fl_line(left, high, left, low);
            }
            fl_line(left, level, left + step_width, level);
            fl_line_style(0);
        }
        previous = value;
    }
    if (checked && !values.empty()) {
        // The deciding step of the checked output is framed.
        const int left = x() + name_width + static_cast<int>(values.size() - 1) * step_width;
        fl_color(mark_color);
        fl_line_style(FL_SOLID, 2);
        fl_rect(left + 1, top + 1, step_width - 1, row_height - 2);
        fl_line_style(0);
    }
    fl_color(FL_LIGHT2);
    fl_line(x(), top + row_height - 1, x() + w(), top + row_height - 1);
}

bool program_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return false;
    }
    std::istringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        if (access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate)) {
            return true;
        }
    }
    return false;
}

trace_window::trace_window(const std::string& vcd, const std::string& checked_output,
                           const std::string& title, const std::vector<std::string>& outputs,
                           const std::vector<std::string>& inputs)
    : choose_file([](const char* title_text, const char* pattern, const char* proposed) {
          return fl_file_chooser(title_text, pattern, proposed);
      }),
      vcd_(vcd), title_(title), wave_(read_vcd(vcd)) {
    if (wave_) {
        wave_ = arranged(*wave_, checked_output, outputs, inputs);
    }
    proposed_name_ = checked_output + ".vcd";
    std::replace(proposed_name_.begin(), proposed_name_.end(), '/', '_');
    window = new Fl_Double_Window(window_width, window_height);
    window->copy_label(title_.c_str());
    auto* scroll = new Fl_Scroll(margin, margin, window_width - 2 * margin,
                                 window_height - 3 * margin - button_height);
    scroll->box(FL_DOWN_BOX);
    if (wave_) {
        new waveform_view(margin + 2, margin + 2, *wave_, wave_->row_of(checked_output));
    }
    scroll->end();
    const int buttons_y = window_height - margin - button_height;
    save_button = new Fl_Button(margin, buttons_y, 130, button_height, "Save VCD...");
    save_button->shortcut(FL_CTRL + 's');
    save_button->tooltip("Save the trace as a Value Change Dump (Ctrl+S)");
    save_button->callback([](Fl_Widget*, void* self) { static_cast<trace_window*>(self)->save(); },
                          this);
    gtkwave_button = new Fl_Button(margin + 140, buttons_y, 150, button_height, "Open in GTKWave");
    gtkwave_button->shortcut(FL_CTRL + 'g');
    gtkwave_button->tooltip("Open the trace in GTKWave (Ctrl+G)");
    gtkwave_button->callback(
        [](Fl_Widget*, void* self) { static_cast<trace_window*>(self)->open_in_gtkwave(); }, this);
    if (!program_on_path("gtkwave")) {
        gtkwave_button->deactivate();
    }
    close_button =
        new Fl_Button(window_width - margin - 100, buttons_y, 100, button_height, "Close");
    close_button->tooltip("Close this window (Escape)");
    close_button->callback([](Fl_Widget*, void* w) { static_cast<Fl_Window*>(w)->hide(); }, window);
    window->end();
    window->resizable(scroll);
    // Escape and the window manager close the window; the program goes on.
    window->callback([](Fl_Widget* w, void*) { w->hide(); });
}

trace_window::~trace_window() {
    delete window;
    if (!gtkwave_file_.empty()) {
        std::error_code ignored;
        fs::remove(gtkwave_file_, ignored);
    }
}

const std::vector<std::string>& trace_window::rows() const {
    static const std::vector<std::string> none;
    return wave_ ? wave_->names : none;
}

void trace_window::show() {
    window->show();
}

void trace_window::save() {
    const char* chosen = choose_file("save trace as VCD", "*.vcd", proposed_name_.c_str());
    if (chosen == nullptr) {
        return;
    }
    const std::string path = chosen;
    std::ofstream out(path, std::ios::binary);
    out << vcd_;
    if (!out.flush()) {
        fl_show_Smessages("cannot write the trace to '" + path + "'");
    }
}

void trace_window::open_in_gtkwave() {
    if (gtkwave_file_.empty()) {
        gtkwave_file_ = (fs::temp_directory_path() /
                         ("trelvane-" + std::to_string(getpid()) + "-" + proposed_name_))
                            .string();
        std::ofstream(gtkwave_file_, std::ios::binary) << vcd_;
    }
    // GTKWave runs on its own: the shell that starts it in the background ends at once.
    const char* command = "gtkwave \"$1\" </dev/null >/dev/null 2>&1 &";
    std::string file = gtkwave_file_;
    char* argv[] = {const_cast<char*>("sh"),
                    const_cast<char*>("-c"),
                    const_cast<char*>(command),
                    const_cast<char*>("sh"),
                    file.data(),
                    nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, "sh", nullptr, nullptr, argv, environ) != 0) {
        fl_show_Smessages("cannot start gtkwave");
        return;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}
