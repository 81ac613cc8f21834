// Ordering of the equations after loading: the forest is dated afresh and the equations
// caught in combinational loops are returned.
#include "automaton/automaton.h"

#include "automaton/successor_memory.h"
#include "expr/wood.h"

std::list<long> b_automaton::sort() {
    successors->forget();
    wood->forget_dates();
    wood->compute_dates();
    return wood->loop_detection();
}
