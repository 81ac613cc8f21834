// Doubling of the forest table with its hard limit.
#include "expr/table_size.h"

#include "base/process.h"

#include <iostream>

long grown_capacity(long capacity, long needed, const char* owner) {
    if (needed > largest_table) {
        std::cerr << "in " << owner << ": Nb bdd vars reached!\n"
                  << "program aborted ...\n";
        end_process(1);
    }
    while (capacity < needed)
        capacity *= 2;
    return capacity;
}
