// The window that shows the trace of a check's answer as waveforms, one row per input,
// register and output, one column per step, with the checked output marked at the step that
// decides it. It saves the trace as a Value Change Dump and opens it in GTKWave.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Widget.H>

#include "app/waveform.h"

// Asks where to save (title, pattern, proposed name); the path, or null when cancelled.
using save_chooser =
    std::function<const char*(const char* title, const char* pattern, const char* proposed)>;

// Draws the rows of a waveform; the checked output's row and its deciding step stand out. A
// bus is one row with its values in hexadecimal; a click on it shows its bits below it, and
// another hides them. The checked output's bus starts open.
class waveform_view : public Fl_Widget {
public:
    waveform_view(int x, int y, const waveform& wave, int checked_row);

    static constexpr int name_width = 160;
    static constexpr int step_width = 36;
    static constexpr int row_height = 24;

    // The names of the rows as drawn, a bus by its range and each bit of an open bus by its own.
    std::vector<std::string> row_names() const;
    int handle(int event) override;

protected:
    void draw() override;

private:
    // A row drawn: a group, or one bit of an open bus (by its place in the bus).
    struct shown_row {
        std::size_t group;
        std::optional<std::size_t> bit;
    };

    void lay_out();
    void draw_row(const shown_row& row, int top);
    void draw_bit(std::size_t signal, int top);
    void draw_bus(const signal_group& bus, int top);

    const waveform& wave_;
    int checked_row_;
    std::vector<waveform_group> groups_;
    std::vector<bool> open_; // by group
    std::vector<shown_row> rows_;
};

class trace_window {
public:
    // vcd: the trace as written by the check; checked_output: the output the check decided;
    // outputs and inputs: the model's, to group the rows.
    trace_window(const std::string& vcd, const std::string& checked_output,
                 const std::string& title, const std::vector<std::string>& outputs = {},
                 const std::vector<std::string>& inputs = {});
    ~trace_window();
    trace_window(const trace_window&) = delete;
    trace_window& operator=(const trace_window&) = delete;

    // Whether the dump could be read; the window then shows its waveforms.
    bool readable() const { return wave_.has_value(); }
    // The rows as drawn; empty when the dump could not be read.
    std::vector<std::string> rows() const;
    void show();

    // Asks for a file and writes the dump into it; tells a failure in a message box.
    void save();
    // Opens the dump in GTKWave, which must be on the PATH.
    void open_in_gtkwave();

    save_chooser choose_file; // FLTK's file chooser by default
    Fl_Double_Window* window = nullptr;
    Fl_Button* save_button = nullptr;
    Fl_Button* gtkwave_button = nullptr; // active when gtkwave is on the PATH
    Fl_Button* close_button = nullptr;
    waveform_view* view = nullptr; // when the dump could be read

private:
    std::string vcd_;
    std::string title_;
    std::optional<waveform> wave_;
    std::string proposed_name_;
    std::string gtkwave_file_; // the dump handed to GTKWave, removed with the window
};

// Whether an executable of that name is in one of the PATH's folders.
bool program_on_path(const std::string& name);
