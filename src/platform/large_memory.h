#pragma once
// Large pictures fill tens of megabytes. Touched a page at a time, such a buffer costs a fault per 4 KB
// page (tens of thousands for the largest canvas, each slow under virtualisation); asked for large
// pages first, it costs a fault per 2 MB.
#include <cstddef>
#include <vector>

namespace plakio {

// Asks for large pages over [data, data + bytes) where the system offers them; harmless elsewhere.
void preferLargePages(void* data, std::size_t bytes);

// resize() for a buffer that may be large: large pages are asked for before the new part is touched.
template <class T>
void resizeLarge(std::vector<T>& buffer, std::size_t size) {
    if (size > buffer.capacity()) {
        buffer.reserve(size);
        preferLargePages(buffer.data(), buffer.capacity() * sizeof(T));
    }
    buffer.resize(size);
}

} // namespace plakio
