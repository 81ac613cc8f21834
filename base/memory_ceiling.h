// The memory ceiling of a run: its size as the user writes it, its default from what the
// machine or its container allows, and the resident memory it is measured on.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

// The environment variable that sets the ceiling for the window and the batch command.
inline constexpr const char* memory_ceiling_variable = "TRELVANE_MAX_MEMORY";

// A size: a number, possibly with a fraction, then an optional K, M or G (powers of 1024),
// e.g. "512M", "1.5G", "4096". "0" means no ceiling. Nothing on a malformed text.
std::optional<std::uint64_t> parse_memory_size(const std::string& text);

// "8 GiB", "512 MiB", "1.5 GiB", "700 KiB", "100 bytes": the size as the messages show it.
std::string memory_size_text(std::uint64_t bytes);

// Half of the memory the machine or its control group allows, at most 8 GiB.
std::uint64_t default_memory_ceiling();

// The ceiling a run starts with: TRELVANE_MAX_MEMORY when set and valid, else the default.
// A set but malformed value is reported through `error` (left empty otherwise).
std::uint64_t memory_ceiling_from_environment(std::string& error);

// The resident size of a process in bytes, 0 once it has ended. Pages a worker still
// shares with its parent (the loaded model) count in both: the proportional share the
// kernel can tell costs a walk of the whole address space, far too slow to watch with.
std::uint64_t resident_bytes(pid_t process);

// What the user reads when the ceiling stopped a check or a load; `how_to_raise` names the
// option or variable that raises it.
std::string memory_ceiling_message(std::uint64_t ceiling, const std::string& how_to_raise);
