#pragma once

#include "platform/io/SleepTimeout.h"

namespace Engine {

// The screen in pixels, as the front end reports it (a portrait phone by default).
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);

    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
};

}  // namespace Engine
