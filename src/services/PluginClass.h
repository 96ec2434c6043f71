#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One argument of a plugin call, in the bridge's types: int, long or string.
using PluginArg = std::variant<int32_t, int64_t, std::string>;
using PluginArgs = std::vector<PluginArg>;

// A native plugin class as the game sees it through the platform bridge: static methods called by
// name with a list of arguments.
class PluginClass {
public:
    using StaticMethod = std::function<void(const PluginArgs& args)>;

    explicit PluginClass(std::string className) : className_(std::move(className)) {}
    virtual ~PluginClass() = default;
    PluginClass(const PluginClass&) = delete;
    PluginClass& operator=(const PluginClass&) = delete;

    const std::string& className() const { return className_; }

    void AddStaticMethod(std::string name, StaticMethod method);
    // False, with a logged error, when the class has no such method; the call is then skipped.
    bool CallStatic(std::string_view method, const PluginArgs& args) const;

private:
    struct NamedMethod {
        std::string name;
        StaticMethod call;
    };

    std::string className_;
    std::vector<NamedMethod> methods_;
};
