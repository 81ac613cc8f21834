// Where workers write their reports and waveforms when several run at once: a folder of the
// run's own beside the reports, from which the files kept are moved into place once their
// check is settled, so that the files end up as one worker would leave them.
#pragma once

#include <filesystem>

class private_folder {
public:
    // Creates a fresh folder inside `beside`; path() is empty when that failed.
    explicit private_folder(const std::filesystem::path& beside);
    // Removes the folder with whatever is still in it.
    ~private_folder();
    private_folder(const private_folder&) = delete;
    private_folder& operator=(const private_folder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
