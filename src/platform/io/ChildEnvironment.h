#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The environment of a program the game starts (the URL handler, and the browser it starts): the
// game's own without its secrets. Every VORLANE_* variable is the game's own configuration, the ad
// SDK key among them, and none is meant for another program; the names Settings reads as secrets go
// too, whatever they are called.
class ChildEnvironment {
public:
    // `environment` is a null-terminated list of NAME=value entries, as environ is.
    explicit ChildEnvironment(char* const* environment);

    static bool IsWithheld(std::string_view name);

    // For posix_spawn: null-terminated, valid while this object lives.
    char* const* Entries() const { return pointers_.data(); }

private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

}  // namespace Engine
