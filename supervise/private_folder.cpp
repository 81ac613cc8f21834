/*
 * Ties a temporary directory to an object's lifetime; a failed creation leaves the destructor
 * nothing to remove.
 */
#include "supervise/private_folder.h"

#include <stdlib.h>

#include <string>
#include <system_error>

private_folder::private_folder(const std::filesystem::path& beside) {
    std::string pattern = (beside / ".trelvane-reports-XXXXXX").string();
    // mkdtemp writes the final name into pattern.
    if (mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

private_folder::~private_folder() {
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}
