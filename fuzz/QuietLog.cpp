// Linked into the libFuzzer builds only: the replays keep the game's log on the console.
#include "platform/io/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SilenceConsole();
    return 0;
}
