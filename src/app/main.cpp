#include "platform/io/Log.h"

int main() {
    Engine::Log::Info("Vorlane");
    return 0;
}
