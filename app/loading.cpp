// Loading a model chosen by the user: the chooser, the messages of a failed
// load, and the output menu of a loaded one. Reading the model itself is the
// BLIF front end's job.
#include <string>
#include <utility>

#include "app/shell.h"
#include "base/message.h"
#include "base/stop_request.h"
#include "load/model_load.h"
#include "netlist/netlist.h"

namespace {
// Tells the failure, then drops the model and goes back to the no-model look.
void reset(shell& run, const std::string& message) {
    fl_show_Smessages(message);
    run.automaton.reset(clear(run.ui));
}

// The choice is emptied and hidden, and the file field names the model, as soon
// as the model has parsed; a refused equation ordering is told in that state.
// Hiding (rather than only marking the choice invisible) also erases it from the
// screen, which a later hide would not do any more.
// The inputs the reset choice lists: the netlist's, or the automaton's for the BLIF subset.
std::vector<std::string> loaded_inputs(const blif_load_result& result, b_automaton& automaton) {
    if (result.model) {
        return result.model->inputs;
    }
    std::vector<std::string> inputs;
    for (int i = 0; i < automaton.nb_inputs(); ++i) {
        inputs.push_back(automaton.nom_input(i));
    }
    return inputs;
}

void show_parsed_model(wintrelvane_interface& ui, const std::string& path) {
    ui.output_choice->clear();
    ui.output_choice->clear_changed();
    ui.output_choice->hide();
    ui.file_output->value(path.c_str());
}
} // namespace

void load_model(shell& run) {
    forget_last_check(run);
    const char* chosen = run.choose_file("load blif file", "", "*.{blif,v,sv,aag,aig,sby}", "");
    if (chosen == nullptr) {
        reset(run, "file not selected!");
        return;
    }
    load_model_file(run, chosen);
}

void load_model_file(shell& run, const std::string& path) {
    if (run.memory) {
        run.memory->start_computation();
    }
    blif_load_result result;
    std::string stopped;
    try {
        result = load_model(path);
    } catch (const check_stopped& stop) {
        stopped = stop.what();
    }
    if (run.memory) {
        run.memory->end_computation();
    }
    if (!stopped.empty()) {
        reset(run, stopped);
    } else {
        show_loaded_model(run, path, std::move(result));
    }
    show_job_choice(run, path);
}

void show_loaded_model(shell& run, const std::string& path, blif_load_result result) {
    run.log_name = result.log_name;
    run.rst_name = result.rst_name;
    if (result.loaded || result.message == dependence_loop_message) {
        show_parsed_model(run.ui, path);
    }
    if (!result.loaded) {
        reset(run, result.message);
        return;
    }
    run.automaton = std::move(result.automaton);
    // Exploration is the method of the subset's models; most models of the standard
    // formats have registers that start free, which exploration cannot enumerate.
    choose_method(run.ui, result.model ? check_method::automatic : check_method::explore);
    run.output_names.assign(result.output_names.begin(), result.output_names.end());
    run.model = result.model;
    show_reset_choice(run, loaded_inputs(result, *run.automaton));
    run.outputs_menu.show_names(*run.ui.output_choice, run.output_names);
    run.ui.output_choice->show();
}
