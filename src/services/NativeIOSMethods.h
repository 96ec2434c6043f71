#pragma once

#include <string>

// The bridge to the iOS build's native code (leaderboard, share sheet, notifications). On this
// platform there is no such code and every call does nothing.
class NativeIOSMethods {
public:
    // Made on first use.
    static NativeIOSMethods& instance();

    void Init() {}
    void OpenGameCenter() {}
    void ShareWithMessage(const std::string&) {}
    void ClearAllNotifications() {}
};
