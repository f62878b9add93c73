// libFuzzer entry point: arbitrary bytes through the keyed-archive reader and its container.
#include "platform/archive/keyed_archive.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    auto opened = plakio::archive::Unarchiver::open(bytes);
    if (auto* unarchiver = std::get_if<plakio::archive::Unarchiver>(&opened)) {
        for (const auto& key : unarchiver->topKeys()) {
            auto decoded = unarchiver->decode(key);
            // What we decoded must be writable again.
            if (auto* value = plakio::archive::get(decoded))
                (void)plakio::archive::archivedDataWithRootObject(*value);
        }
    }
    return 0;
}
