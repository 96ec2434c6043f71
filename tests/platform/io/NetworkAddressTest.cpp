/*
 * Runs IsLocal over a table of address texts, with values on both sides of several range borders.
 */
#include "platform/io/NetworkAddress.h"

#include <gtest/gtest.h>

using Engine::NetworkAddress;

// The addresses a redirect may not reach from a host on the internet.
TEST(NetworkAddress, LocalAddressesAreThoseOfThisMachineAndItsNetwork) {
    const std::pair<const char*, bool> cases[] = {
        {"127.0.0.1", true},       {"127.8.9.10", true},      {"10.1.2.3", true},
        {"172.16.0.1", true},      {"172.31.255.255", true},  {"192.168.1.1", true},
        {"169.254.169.254", true}, {"100.64.0.1", true},      {"0.0.0.0", true},
        {"::1", true},             {"::", true},              {"fe80::1", true},
        {"fd12:3456::1", true},    {"::ffff:127.0.0.1", true}, {"::ffff:10.0.0.1", true},
        {"", true},                {"localhost", true},       {"8.8.8.8", false},
        {"172.15.0.1", false},     {"172.32.0.1", false},     {"100.128.0.1", false},
        {"2001:db8::1", false},    {"::ffff:8.8.4.4", false}, {"93.184.216.34", false},
    };
    for (const auto& [address, local] : cases) EXPECT_EQ(NetworkAddress::IsLocal(address), local) << address;
}
