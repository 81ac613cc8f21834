// The trelvane program: answers a command-line argument with one message, or
// opens the main window and runs its event loop until the user leaves.
#include "app/command_line.h"
#include "app/message_box.h"
#include "app/shell.h"
#include "base/message.h"

int main(int argc, char** argv) {
    set_message_function(show_in_message_box);
    if (argc >= 2) {
        fl_show_Smessages(command_line_answer(argv[1]));
        return 0;
    }
    shell run;
    start_window(run, argc, argv);
    watch_memory(run);
    while (loop_iteration(run)) {
    }
    return 0;
}
