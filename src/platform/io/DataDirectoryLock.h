#pragma once

namespace Engine {

// One copy of the game per data directory: two would each save over the other's progress. The lock
// is advisory (flock on a file in the folder) and held until the process ends, by the kernel, so a
// copy that was killed leaves nothing behind that blocks the next start.
class DataDirectoryLock {
public:
    // Takes the lock for the rest of the process's life. False, with a logged error, when another
    // copy of the game holds it; a folder that cannot be locked at all is only warned about.
    static bool Acquire();
};

}  // namespace Engine
