#pragma once

#include <functional>

// How a web-service request ends: (true, the record read from the answer) or (false, null).
template <typename T>
using WebServiceCallback = std::function<void(bool succes, const T* result)>;
