#pragma once

#include "platform/core/Object.h"

#include <utility>
#include <vector>

namespace Engine {

// The objects of a tree being copied and their copies, by handle, so that references into the tree
// can be pointed at the copy (without knowing the referred types). Filled once per copy, then read.
class CopyMap {
public:
    void Clear() { pairs_.clear(); }
    void Add(const Object& original, const Object& copy) { pairs_.emplace_back(original.handle(), copy.handle()); }
    // Call once every pair is in, before Redirect.
    void Seal();

    // The copy's handle when `original` is part of the copied tree, else `original` itself.
    Handle Redirect(Handle original) const;

private:
    std::vector<std::pair<Handle, Handle>> pairs_;
};

}  // namespace Engine
