// The text readers of project and settings files: geometry strings, colour strings and JSON settings.
// Whatever the bytes, they must answer without crashing, and what they accept must write back and read
// again to the same value.
#include "platform/color.h"
#include "platform/geometry.h"
#include "platform/settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto p = plakio::pointFromString(text)) {
        if (plakio::pointFromString(plakio::toString(*p)) != p) std::abort();
    }
    if (auto r = plakio::rectFromString(text)) {
        if (plakio::rectFromString(plakio::toString(*r)) != r) std::abort();
    }
    if (auto t = plakio::transformFromString(text)) {
        if (plakio::transformFromString(plakio::toString(*t)) != t) std::abort();
    }
    const plakio::Color color = plakio::colorFromHex(text, 1);
    const std::string written = plakio::stringFromColor(color);
    if (plakio::stringFromColor(plakio::colorFromHex(written, 1)) != written) std::abort();
    if (auto values = plakio::FileSettingsStore::deserialize(text)) {
        // Writing makes texts valid UTF-8 (a byte outside it becomes U+FFFD), so keys that differ only in
        // such bytes become one; from then on what is written reads back whole.
        using plakio::FileSettingsStore;
        auto once = FileSettingsStore::deserialize(FileSettingsStore::serialize(*values));
        if (!once || once->size() > values->size()) std::abort();
        auto twice = FileSettingsStore::deserialize(FileSettingsStore::serialize(*once));
        if (!twice || twice->size() != once->size()) std::abort();
    }
    return 0;
}
