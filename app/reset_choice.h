// The window's `reset:` choice: none, or an input of the model held active for one step
// before the checks start ("!" before an input active at 0). It is filled when a model is
// loaded, with the conventionally named reset input chosen, and each choice makes the
// model's automaton again, as --reset does for the batch command.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "netlist/reset.h"

struct shell;

// The requests of the choice's items, in order: none first, then each input active at 1
// and active at 0.
std::vector<reset_request> reset_items(const std::vector<std::string>& inputs);

// Fills the choice for the loaded model and starts it from its conventional reset, if any.
void show_reset_choice(shell& run, const std::vector<std::string>& inputs);

// Starts the loaded model from the reset of the chosen item. A reset the model cannot
// start from is told, and the choice goes back to the one before.
void choose_reset(shell& run);
