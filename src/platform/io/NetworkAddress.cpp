/*
 * Sorts a numeric address into local or not, by parsing it as IPv4, then as IPv6, and testing its
 * leading bits.
 */
#include "platform/io/NetworkAddress.h"

#include <arpa/inet.h>

#include <cstdint>
#include <string>

namespace Engine {
namespace {

bool IsLocalV4(const uint8_t* a) {
    // The masks cover ranges inside the second byte: 100.64 to 100.127 and 172.16 to 172.31.
    return a[0] == 0 || a[0] == 10 || a[0] == 127 || (a[0] == 100 && (a[1] & 0xC0) == 64) ||
           (a[0] == 169 && a[1] == 254) || (a[0] == 172 && (a[1] & 0xF0) == 16) || (a[0] == 192 && a[1] == 168);
}

}  // namespace

bool NetworkAddress::IsLocal(std::string_view numeric) {
    // inet_pton needs a terminated string, which a view does not promise.
    const std::string text(numeric);
    uint8_t bytes[16] = {};
    if (::inet_pton(AF_INET, text.c_str(), bytes) == 1) return IsLocalV4(bytes);
    if (::inet_pton(AF_INET6, text.c_str(), bytes) != 1) return true;
    bool zeroPrefix = true;  // the first 80 bits
    for (int i = 0; i < 10; ++i) zeroPrefix = zeroPrefix && bytes[i] == 0;
    if (zeroPrefix && bytes[10] == 0xFF && bytes[11] == 0xFF) return IsLocalV4(bytes + 12);
    const bool allZeroButLast = zeroPrefix && bytes[10] == 0 && bytes[11] == 0 && bytes[12] == 0 && bytes[13] == 0 &&
                          bytes[14] == 0;
    if (allZeroButLast && (bytes[15] == 0 || bytes[15] == 1)) return true;  // :: and ::1
    return (bytes[0] & 0xFE) == 0xFC || (bytes[0] == 0xFE && (bytes[1] & 0xC0) == 0x80);  // fc00::/7, fe80::/10
}

}  // namespace Engine
