/*
 * Turns one batch of preference changes into a compact byte string and plays such a string back
 * onto the entries in memory. Encode writes tagged operations through PutU32 and PutText; Apply
 * reads them with Walk, which takes operands off the front through Reader. Both directions have to
 * agree on the tag letters and on the order of tag, key and value.
 */
#include "platform/io/PrefsRecord.h"

#include "platform/io/BitCast.h"
#include "platform/io/Utf8.h"

#include <cstdint>
#include <optional>

namespace Engine {
namespace {

// These letters are stored in the payload, so changing one makes records already written
// unreadable.
enum Tag : char { kDeleteAll = 'A', kDelete = 'D', kInt = 'I', kFloat = 'F', kString = 'S' };

// Low byte first whatever the machine's own order: 258 (0x0102) becomes 02 01 00 00.
void PutU32(std::string& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// A length, then the text with invalid UTF-8 replaced; the length is patched in afterwards.
bool PutText(std::string& out, std::string_view text) {
    // An offset, not a pointer, because appending may move the buffer. The length can't be known
    // up front, since replacing bad bytes can change the size.
    const size_t at = out.size();
    PutU32(out, 0);
    const bool clean = Utf8::AppendReplacingInvalid(out, text);
    const auto length = static_cast<uint32_t>(out.size() - at - 4);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return clean;
}

// Reads operands off the front of a payload; any read past its end fails the whole payload.
struct Reader {
    std::string_view rest;
    bool ok = true;

    uint32_t U32() {
        if (rest.size() < 4) return ok = false, 0;
        uint32_t v = 0;
        // Without the cast through unsigned char, a byte of 0x80 or more could sign-extend and set
        // the higher bits.
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(rest[i])) << (8 * i);
        rest.remove_prefix(4);
        return v;
    }
    std::string_view Text() {
        const uint32_t length = U32();
        // `ok` comes first: a failed U32 returns 0, which would otherwise pass as an empty text.
        if (!ok || rest.size() < length) return ok = false, std::string_view();
        const std::string_view text = rest.substr(0, length);
        rest.remove_prefix(length);
        return text;
    }
};

// Walks the payload's operations; with `entries` null it only checks them.
bool Walk(std::string_view payload, PrefsEntries* entries) {
    Reader in{payload};
    while (in.ok && !in.rest.empty()) {
        const char tag = in.rest[0];
        in.rest.remove_prefix(1);
        // This operation has no key, so it must be handled before the key is read.
        if (tag == kDeleteAll) {
            if (entries) entries->clear();
            continue;
        }
        const std::string_view key = in.Text();
        std::optional<PrefsValue> value;
        switch (tag) {
            case kDelete: break;
            case kInt: value.emplace(std::in_place_type<int>, static_cast<int>(in.U32())); break;
            case kFloat: value.emplace(std::in_place_type<float>, BitCast<float>(in.U32())); break;
            case kString: value.emplace(std::in_place_type<std::string>, in.Text()); break;
            default: return false;
        }
        // A failed read leaves a zero or empty value behind, so this check has to come before the
        // entries are touched.
        if (!in.ok) return false;
        if (!entries) continue;
        // A fresh PrefsEntry has `pending` false, so a replayed value doesn't count as changed.
        // Deleting an absent key does nothing.
        if (value) {
            (*entries)[std::string(key)] = PrefsEntry{std::move(*value)};
        } else if (const auto it = entries->find(key); it != entries->end()) {
            entries->erase(it);
        }
    }
    return in.ok;
}

}  // namespace

bool PrefsRecord::Encode(bool cleared, const std::vector<std::string>& deleted,
                         const std::vector<PrefsEntries::iterator>& changed, std::string& out) {
    out.clear();
    bool clean = true;
    // Replay follows this order, so a key that was deleted and then set again ends with its new
    // value.
    if (cleared) out += kDeleteAll;
    for (const std::string& key : deleted) {
        out += kDelete;
        clean &= PutText(out, key);
    }
    for (const auto& it : changed) {
        const PrefsValue& value = it->second.value;
        if (const int* i = std::get_if<int>(&value)) {
            out += kInt;
            clean &= PutText(out, it->first);
            PutU32(out, static_cast<uint32_t>(*i));
        } else if (const float* f = std::get_if<float>(&value)) {
            out += kFloat;
            clean &= PutText(out, it->first);
            PutU32(out, BitCast<uint32_t>(*f));
        } else {
            out += kString;
            clean &= PutText(out, it->first);
            clean &= PutText(out, std::get<std::string>(value));
        }
    }
    return clean;
}

// The first walk only checks, so a payload that breaks off halfway changes nothing.
bool PrefsRecord::Apply(std::string_view payload, PrefsEntries& entries) {
    return Walk(payload, nullptr) && Walk(payload, &entries);
}

}  // namespace Engine
