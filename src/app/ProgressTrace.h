#pragma once

#include "platform/core/WorldSystem.h"

#include <filesystem>

namespace Headless {

// Writes, at the end of every frame just before the frame's changes are saved, one line with the
// progress that save holds (SavedProgress::FormatLine) to a file, each line in a single write so that a
// killed game leaves only whole lines. A test that kills the game can so tell what the save must hold:
// the last line's values, or the line before's when the kill came before that frame's save completed.
class ProgressTrace : public Engine::WorldSystem {
public:
    ~ProgressTrace() override;

    // Starts the file afresh; false (and a logged error) when it cannot be opened.
    bool Open(const std::filesystem::path& file);

    void EndOfFrame() override;

private:
    int fd_ = -1;
};

}  // namespace Headless
