// Loop cutting: from each state kept, the run goes on from the last visit of that state.
#include "proof/shorten.h"

#include <map>

run_choices without_repeated_states(const trace& run, std::size_t steps) {
    std::map<std::vector<bool>, std::size_t> last_visit;
    for (std::size_t t = 0; t < steps; ++t) {
        last_visit[run.steps[t].registers] = t;
    }
    run_choices choices;
    choices.start = run.steps.front().registers;
    for (std::size_t t = 0; t < steps; t = last_visit[run.steps[t].registers] + 1) {
        choices.free_values.push_back(run.steps[last_visit[run.steps[t].registers]].free_values);
    }
    return choices;
}
