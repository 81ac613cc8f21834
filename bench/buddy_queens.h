/* The N-queens build run with the peer package. It is written in C against the peer's C
   interface: the peer's C++ interface declares a class named like our handle. */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

struct queens_figures {
    double seconds;
    size_t result_nodes;
    size_t table_nodes;
    double solutions;
    size_t node_bytes;   /* one node record */
    size_t engine_bytes; /* every table of our engine (not measured for the peer) */
    long built_peak_kib; /* peak resident KiB of the process when the build ends, before the
                            result is counted */
};

struct queens_figures run_peer_queens(int n);

#ifdef __cplusplus
}
#endif
