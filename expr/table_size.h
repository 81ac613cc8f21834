// Growth of the forest's per-variable table: capacities are powers of two, bounded so that
// an index always fits the 29-bit range the rest of the system assumes.
#pragma once

// The largest table: the largest power of two not above 0x1FFFFFFF.
constexpr long largest_table = 1L << 28;

// Doubles capacity until it reaches needed. Past largest_table the process ends with
// status 1 after "in <owner>: Nb bdd vars reached!" and "program aborted ...".
long grown_capacity(long capacity, long needed, const char* owner);
