// The probe that reads a project's pixel size from the header of its "flat.png": whatever the bytes, it
// answers from the two ends alone, and reading only those ends gives the same answer as the whole file.
#include "storage/flat_copy.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const plakio::Bytes whole(data, data + size);
    const auto fromWhole = plakio::storage::flatCopyPixelSize(whole);
    plakio::FileEnds ends;
    ends.size = size;
    const std::size_t head = std::min(size, plakio::storage::kFlatCopyHeadBytes);
    const std::size_t tail = std::min(size, plakio::storage::kFlatCopyTailBytes);
    ends.head.assign(data, data + head);
    ends.tail.assign(data + size - tail, data + size);
    if (plakio::storage::flatCopyPixelSize(ends) != fromWhole) std::abort();
    if (fromWhole && !(fromWhole->width >= 1 && fromWhole->height >= 1 && fromWhole->width <= 0x7FFFFFFF &&
                       fromWhole->height <= 0x7FFFFFFF))
        std::abort();
    return 0;
}
