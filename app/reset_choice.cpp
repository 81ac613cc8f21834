// Filling the reset choice and making the automaton again for the chosen reset.
#include "app/reset_choice.h"

#include <algorithm>
#include <iterator>
#include <list>

#include "app/shell.h"
#include "base/message.h"
#include "load/start_from_reset.h"

namespace {

std::list<std::string> item_labels(const std::vector<reset_request>& items) {
    std::list<std::string> labels;
    std::transform(items.begin(), items.end(), std::back_inserter(labels),
                   [](const reset_request& item) {
                       return item.input.empty() ? std::string("none") : reset_text(item);
                   });
    return labels;
}

// The item of a request, 0 (none) when the choice has no such item.
int item_of(const std::vector<reset_request>& items, const reset_request& request) {
    // Name and polarity must both match, since each input has two items.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].input == request.input && items[i].active_high == request.active_high) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// False, with the model as it was, after telling why the reset cannot be.
bool start_model_from(shell& run, const reset_request& request) {
    // The work is done on a separate result, so a refusal leaves run untouched.
    blif_load_result model;
    model.model = run.model;
    const std::string refusal = start_from_reset(model, request);
    if (!refusal.empty()) {
        fl_show_Smessages(refusal);
        return false;
    }
    // A success that brings no new automaton keeps the present one and its output names.
    if (model.automaton) {
        run.automaton = std::move(model.automaton);
        run.output_names.assign(model.output_names.begin(), model.output_names.end());
    }
    return true;
}

} // namespace

std::vector<reset_request> reset_items(const std::vector<std::string>& inputs) {
    // The first item stays empty and stands for none. Inputs "clk" and "rst" give five items:
    // none, clk at 1, clk at 0, rst at 1, rst at 0; so "rst" active at 0 is item 4.
    std::vector<reset_request> items(1);
    for (const std::string& input : inputs) {
        for (const bool active_high : {true, false}) {
            reset_request item;
            item.input = input;
            item.active_high = active_high;
            items.push_back(item);
        }
    }
    return items;
}

void show_reset_choice(shell& run, const std::vector<std::string>& inputs) {
    // Stored first, because the labels and choose_reset both use the positions in this list.
    run.reset_items = reset_items(inputs);
    run.reset_menu.show_names(*run.ui.reset_choice, item_labels(run.reset_items));
    run.ui.reset_choice->value(0);
    // Set before the conventional reset is tried, so that a refused one falls back to none.
    run.chosen_reset = 0;
    const reset_request conventional = conventional_reset(inputs);
    if (!conventional.input.empty() && run.model) {
        run.ui.reset_choice->value(item_of(run.reset_items, conventional));
        // Setting the value of an FLTK choice does not run its callback, so the reset is applied
        // by this call. The caller must already have put the new automaton and netlist in run.
        choose_reset(run);
    }
}

void choose_reset(shell& run) {
    const int item = run.ui.reset_choice->value();
    // With no model or no valid selection, such as -1, the choice goes back to the reset in force
    // and the last check is not forgotten.
    if (!run.automaton || item < 0 || item >= static_cast<int>(run.reset_items.size())) {
        run.ui.reset_choice->value(run.chosen_reset);
        return;
    }
    forget_last_check(run);
    if (start_model_from(run, run.reset_items[static_cast<std::size_t>(item)])) {
        // Changed only on success, so it keeps naming the reset that the current automaton starts
        // from.
        run.chosen_reset = item;
    } else {
        run.ui.reset_choice->value(run.chosen_reset);
    }
}
