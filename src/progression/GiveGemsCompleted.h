#pragma once

#include <functional>

// Runs once a wallet grant has been paid, for either currency.
using GiveGemsCompleted = std::function<void()>;
