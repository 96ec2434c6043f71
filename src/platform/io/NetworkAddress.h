#pragma once

#include <string_view>

namespace Engine {

// Kinds of IP addresses, by their numeric text (as the transfer reports the address it connects to).
class NetworkAddress {
public:
    // Loopback, private, link-local, unique-local, carrier-grade NAT or unspecified: an address of
    // this machine or its own network rather than of the internet. IPv4-mapped IPv6 addresses count
    // as their IPv4 address; text that is no address counts as local, so that it is never trusted.
    static bool IsLocal(std::string_view numeric);
};

}  // namespace Engine
