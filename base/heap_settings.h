// How the C library's allocator treats memory that the process frees: kept for the next
// request instead of handed back to the system.
#pragma once

// Exploration frees and takes back the same few megabytes at every explored state; by
// default the allocator returns the top of the heap to the system on each free and asks for
// it again on the next request, and the system calls and page faults then cost a third of
// the processor time. Called once before the first large table; later calls do nothing.
void keep_freed_memory_in_process();
