// The trelvane program: answers a command-line option with one message, or opens
// the main window (with the model that the argument names, if any) and runs its
// event loop until the user leaves.
#include "app/command_line.h"
#include "app/message_box.h"
#include "app/shell.h"
#include "base/message.h"

int main(int argc, char** argv) {
    set_message_function(show_in_message_box);
    const bool model_given = argc >= 2 && names_model_file(argv[1]);
    if (argc >= 2 && !model_given) {
        fl_show_Smessages(command_line_answer(argv[1]));
        return 0;
    }
    shell run;
    int window_argc = 1; // the model is ours to open, not an option of the toolkit
    start_window(run, window_argc, argv);
    watch_memory(run);
    if (model_given) {
        load_model_file(run, argv[1]);
    }
    while (loop_iteration(run)) {
    }
    return 0;
}
