#include "services/NativeIOSMethods.h"

NativeIOSMethods& NativeIOSMethods::instance() {
    // Holds no state, so one per process is safe across worlds.
    static NativeIOSMethods methods;
    return methods;
}
