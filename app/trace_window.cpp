/*
 * Shows a dumped trace as clickable waveforms and passes it on to a file or to GTKWave. The
 * trace_window constructor parses the dump, orders its rows and builds a waveform_view that refers
 * to the parsed waveform, which therefore has to outlive the view. In the view, lay_out turns the
 * groups and their open flags into a list of rows; drawing, clicks and row names work from that
 * list, so a changed flag needs a new lay_out. Saving and GTKWave get the dump text as it came,
 * even when it could not be parsed.
 */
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

// POSIX leaves this declaration to the program. It is handed to posix_spawnp, so that GTKWave
// inherits the environment, DISPLAY included.
extern char** environ;

namespace fs = std::filesystem;

namespace {
constexpr int window_width = 900;
constexpr int window_height = 560;
constexpr int button_height = 30;
constexpr int margin = 10;

// high_color draws a bit's 1 and the outline of a bus, whatever the bus holds; unknown_color fills
// the steps whose value has an x.
const Fl_Color high_color = fl_rgb_color(0, 140, 0);
const Fl_Color unknown_color = fl_rgb_color(200, 200, 200);
const Fl_Color mark_color = FL_RED;
const Fl_Color output_color = fl_rgb_color(0, 0, 170);
const Fl_Color input_color = fl_rgb_color(120, 60, 0);
} // namespace

// Keeps a reference to wave, not a copy. The width is final, such as 160 + 20 * 36 + 10 = 890
// pixels for 20 steps; the height stands only until lay_out has counted the rows. open_ takes its
// size from groups_, so groups_ must stay declared before it.
waveform_view::waveform_view(int x, int y, const waveform& wave, int checked_row)
    : Fl_Widget(x, y, name_width + static_cast<int>(wave.steps) * step_width + margin, row_height),
      wave_(wave), checked_row_(checked_row), groups_(grouped(wave)), open_(groups_.size(), false) {
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        const std::vector<std::size_t>& bits = groups_[g].signals.bits;
        // A checked_row of -1 (no such row) becomes the largest std::size_t in this comparison,
        // which matches no bit, so every bus then starts closed.
        open_[g] = groups_[g].signals.bus &&
                   std::find(bits.begin(), bits.end(), checked_row) != bits.end();
    }
    lay_out();
}

void waveform_view::lay_out() {
    rows_.clear();
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        rows_.push_back({g, std::nullopt});
        if (open_[g]) {
            for (std::size_t k = 0; k < groups_[g].signals.bits.size(); ++k) {
                rows_.push_back({g, k});
            }
        }
    }
    // The extra row is the header: two closed groups and an open bus of 4 bits make 7 rows and a
    // height of 8 * 24 = 192 pixels.
    size(w(), (static_cast<int>(rows_.size()) + 1) * row_height);
}

std::vector<std::string> waveform_view::row_names() const {
    std::vector<std::string> names;
    for (const shown_row& row : rows_) {
        const signal_group& group = groups_[row.group].signals;
        // row.bit is a place within the bus; group.bits turns it into a row of the waveform, which
        // has the name.
        names.push_back(row.bit ? wave_.names[group.bits[*row.bit]] : group.shown_name());
    }
    return names;
}

int waveform_view::handle(int event) {
    if (event != FL_PUSH) {
        return Fl_Widget::handle(event);
    }
    // The header takes the first 24 pixels, hence the - 1: a click 50 pixels down gives 50 / 24 -
    // 1 = 1, the second row, and one on the header gives -1. The horizontal position is not looked
    // at, so the waves can be clicked as well as the name.
    const int row = (Fl::event_y() - y()) / row_height - 1;
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        return 0;
    }
    const shown_row clicked = rows_[static_cast<std::size_t>(row)];
    // Returning 0 tells FLTK that the click was not used; only the row of a bus itself toggles.
    if (clicked.bit || !groups_[clicked.group].signals.bus) {
        return 0;
    }
    open_[clicked.group] = !open_[clicked.group];
    lay_out();
    // The scroll area around takes the new height into its bars.
    (parent() != nullptr ? static_cast<Fl_Widget*>(parent()) : this)->redraw();
    return 1;
}

// Paints from back to front: background, shaded columns, header and grid, then the rows, so that
// the shading lies under the values.
void waveform_view::draw() {
    fl_push_clip(x(), y(), w(), h());
    fl_color(FL_WHITE);
    fl_rectf(x(), y(), w(), h());
    // A run from reset: the reset steps, where its marker is 1, are greyed across every row.
    if (const int marker = wave_.row_of("reset_steps"); marker >= 0) {
        const std::string& marks = wave_.values[static_cast<std::size_t>(marker)];
        // Marks of "1100" give 2, so two columns, 72 pixels, are greyed. When all are 1, the
        // search gives npos, which turns into -1, and the whole trace is greyed.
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
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        draw_row(rows_[row], y() + (static_cast<int>(row) + 1) * row_height);
    }
    fl_pop_clip();
}

// The name comes first, then the values, then the frame, which would otherwise be painted over by
// the values. top is the upper edge of the row.
void waveform_view::draw_row(const shown_row& row, int top) {
    const signal_group& group = groups_[row.group].signals;
    const std::vector<std::size_t>& bits = group.bits;
    // A bus holds the checked output while it is closed; once open, the bit's row does.
    const bool checked = row.bit ? bits[*row.bit] == static_cast<std::size_t>(checked_row_)
                                 : !open_[row.group] && std::find(bits.begin(), bits.end(),
                                                                  checked_row_) != bits.end();
    const signal_role role = groups_[row.group].role;
    fl_font(checked ? FL_HELVETICA_BOLD : FL_HELVETICA, 12);
    fl_color(checked                       ? mark_color
             : role == signal_role::output ? output_color
             : role == signal_role::input  ? input_color
                                           : FL_BLACK);
    // A bus's name follows a triangle that points down while its bits are shown; its bits
    // are indented under it.
    int name_left = x() + 4;
    if (row.bit) {
        name_left += 14;
    } else if (group.bus) {
        const int middle = top + row_height / 2;
        if (open_[row.group]) {
            fl_polygon(name_left, middle - 3, name_left + 8, middle - 3, name_left + 4, middle + 3);
        } else {
            fl_polygon(name_left + 1, middle - 4, name_left + 7, middle, name_left + 1, middle + 4);
        }
        name_left += 12;
    }
    const std::string name = row.bit ? wave_.names[bits[*row.bit]] : group.shown_name();
    // The width shrinks with the indent, so a long name is cut 4 pixels before the waves: a bit's
    // name starts at 18 and has 138 pixels.
    fl_draw(name.c_str(), name_left, top, x() + name_width - 4 - name_left, row_height,
            FL_ALIGN_LEFT | FL_ALIGN_CLIP);
    if (row.bit) {
        draw_bit(bits[*row.bit], top);
    } else if (group.bus) {
        draw_bus(group, top);
    } else {
        draw_bit(bits.front(), top);
    }
    if (checked && wave_.steps > 0) {
        // The deciding step of the checked output is framed.
        const int left = x() + name_width + static_cast<int>(wave_.steps - 1) * step_width;
        fl_color(mark_color);
        fl_line_style(FL_SOLID, 2);
        fl_rect(left + 1, top + 1, step_width - 1, row_height - 2);
        // A line style stays in force until changed; the separator below needs the default one.
        fl_line_style(0);
    }
    fl_color(FL_LIGHT2);
    fl_line(x(), top + row_height - 1, x() + w(), top + row_height - 1);
}

void waveform_view::draw_bit(std::size_t signal, int top) {
    const std::string& values = wave_.values[signal];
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
            // The first step has no previous value, and after an x the box already spans both
            // levels, so neither gets an edge.
            if (previous != 0 && previous != value && previous != 'x') {
                fl_line(left, high, left, low);
            }
            fl_line(left, level, left + step_width, level);
            fl_line_style(0);
        }
        previous = value;
    }
}

// A bus is drawn as a band that crosses over where its value changes, with its value written
// in every step (its low digits after ".." when the step is too narrow for all of them).
void waveform_view::draw_bus(const signal_group& bus, int top) {
    const int high = top + 5;
    const int low = top + row_height - 5;
    const int middle = (high + low) / 2;
    constexpr int slant = 3;
    std::vector<std::string> values;
    for (std::size_t step = 0; step < wave_.steps; ++step) {
        values.push_back(hexadecimal_value(wave_, bus, step));
    }
    // Joins equal neighbours into one band. For "3", "3", "A", end = 2 finds a difference and
    // draws steps 0 and 1; end = 3 is past the last value and draws step 2. Without that final
    // round the last band would be missing.
    for (std::size_t start = 0, end = 1; end <= values.size(); ++end) {
        if (end < values.size() && values[end] == values[start]) {
            continue;
        }
        // Steps start to end - 1 hold one value.
        const int left = x() + name_width + static_cast<int>(start) * step_width;
        const int right = x() + name_width + static_cast<int>(end) * step_width;
        if (values[start].find('x') != std::string::npos) {
            fl_color(unknown_color);
            // Two halves, above and below the middle, fill the band. Both ends run to a point at
            // the middle, where the neighbouring band begins.
            fl_polygon(left, middle, left + slant, high, right - slant, high, right, middle);
            fl_polygon(left, middle, right, middle, right - slant, low, left + slant, low);
        }
        fl_color(high_color);
        fl_line_style(FL_SOLID, 2);
        fl_line(left, middle, left + slant, high, right - slant, high);
        fl_line(right - slant, high, right, middle);
        fl_line(left, middle, left + slant, low, right - slant, low);
        fl_line(right - slant, low, right, middle);
        fl_line_style(0);
        start = end;
    }
    fl_font(FL_COURIER, 11);
    fl_color(FL_BLACK);
    // Leaves 36 - 2 * 3 = 30 pixels between the slanted ends. fl_width measures in the current
    // font, so the font has to be set before the loop.
    const int room = step_width - 2 * slant;
    for (std::size_t step = 0; step < values.size(); ++step) {
        std::string text = values[step];
        if (fl_width(text.c_str()) > room) {
            // Drops the highest digits one by one until the rest fits behind the dots; the last
            // digit stays in any case.
            while (text.size() > 1 && fl_width((".." + text).c_str()) > room) {
                text.erase(0, 1);
            }
            text = ".." + text;
        }
        const int left = x() + name_width + static_cast<int>(step) * step_width;
        fl_draw(text.c_str(), left, top, step_width, row_height, FL_ALIGN_CENTER | FL_ALIGN_CLIP);
    }
    fl_font(FL_HELVETICA, 12);
}

bool program_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return false;
    }
    std::istringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry of PATH stands for the current folder.
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        // X_OK also holds for a folder that may be entered, so folders are ruled out separately.
        if (access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate)) {
            return true;
        }
    }
    return false;
}

// FLTK adds each new widget to the group that is open at that moment: the view must be made before
// scroll->end(), the buttons between that and window->end(). With an unreadable dump, view stays
// null and the scroll area empty.
trace_window::trace_window(const std::string& vcd, const std::string& checked_output,
                           const std::string& title, const std::vector<std::string>& outputs,
                           const std::vector<std::string>& inputs)
    : choose_file([](const char* title_text, const char* pattern, const char* proposed) {
          return fl_file_chooser(title_text, pattern, proposed);
      }),
      vcd_(vcd), title_(title), wave_(read_vcd(vcd)) {
    if (wave_) {
        // Has to come before the view is made, which works out its groups from the waveform only
        // once.
        wave_ = arranged(*wave_, checked_output, outputs, inputs);
    }
    proposed_name_ = checked_output + ".vcd";
    // A slash would be taken for a folder: top/ack is proposed as top_ack.vcd. The GTKWave file's
    // name ends in the same text.
    std::replace(proposed_name_.begin(), proposed_name_.end(), '/', '_');
    window = new Fl_Double_Window(window_width, window_height);
    window->copy_label(title_.c_str());
    // The area is 560 - 30 - 30 = 500 pixels high and ends at 510, one margin above the buttons at
    // 520.
    auto* scroll = new Fl_Scroll(margin, margin, window_width - 2 * margin,
                                 window_height - 3 * margin - button_height);
    scroll->box(FL_DOWN_BOX);
    if (wave_) {
        // arranged puts the checked output first, so its row is 0; a name the dump lacks gives -1,
        // and nothing is marked.
        view = new waveform_view(margin + 2, margin + 2, *wave_, wave_->row_of(checked_output));
    }
    scroll->end();
    const int buttons_y = window_height - margin - button_height;
    save_button = new Fl_Button(margin, buttons_y, 130, button_height, "Save VCD...");
    save_button->shortcut(FL_CTRL + 's');
    save_button->tooltip("Save the trace as a Value Change Dump (Ctrl+S)");
    // With callbacks of their own, these widgets stay off the object queue that the event loop
    // reads and acts on.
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
    // Closing only hides the window: the dump and GTKWave's file stay until the trace_window is
    // destroyed, and show can bring it back.
    close_button->callback([](Fl_Widget*, void* w) { static_cast<Fl_Window*>(w)->hide(); }, window);
    window->end();
    window->resizable(scroll);
    // Escape and the window manager close the window; the program goes on.
    window->callback([](Fl_Widget* w, void*) { w->hide(); });
}

// Deleting the window deletes the view with it, while wave_, which the view refers to, still
// exists. The error code keeps a failed removal from throwing out of the destructor.
trace_window::~trace_window() {
    delete window;
    if (!gtkwave_file_.empty()) {
        std::error_code ignored;
        fs::remove(gtkwave_file_, ignored);
    }
}

std::vector<std::string> trace_window::rows() const {
    return view != nullptr ? view->row_names() : std::vector<std::string>{};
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
    // A failed open, write or flush each leaves the stream in a failed state, so this one test
    // covers them all.
    if (!out.flush()) {
        fl_show_Smessages("cannot write the trace to '" + path + "'");
    }
}

void trace_window::open_in_gtkwave() {
    // The file is written at the first use; later ones open it again.
    if (gtkwave_file_.empty()) {
        gtkwave_file_ = (fs::temp_directory_path() /
                         ("trelvane-" + std::to_string(getpid()) + "-" + proposed_name_))
                            .string();
        std::ofstream(gtkwave_file_, std::ios::binary) << vcd_;
    }
    // GTKWave runs on its own: the shell that starts it in the background ends at once.
    const char* command = "gtkwave \"$1\" </dev/null >/dev/null 2>&1 &";
    std::string file = gtkwave_file_;
    // The path travels as $1 instead of being put into the command text, so blanks or quotes in it
    // mean nothing to the shell. The second sh fills $0, and the null ends the list.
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
    // Collects the ended shell so that no zombie remains; a signal can interrupt the wait, which
    // is then repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}
