#pragma once
// Large pictures fill tens of megabytes. Touched a page at a time, such a buffer costs a fault per 4 KB
// page (tens of thousands for the largest canvas, each slow under virtualisation); asked for large
// pages first, it costs a fault per 2 MB.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace plakio {

// Asks for large pages over [data, data + bytes) where the system offers them; harmless elsewhere.
void preferLargePages(void* data, std::size_t bytes);

// An allocator whose resize() leaves new elements of plain types uninitialised: a decoded picture is
// written in full by its decoder, on several threads, and zeroing it first would touch every page
// once more, alone, before they start. Whoever grows a buffer of it writes what it grew.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() noexcept = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}

    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const UninitializedAllocator&, const UninitializedAllocator&) noexcept { return true; }
};

// resize() for a buffer that may be large: large pages are asked for before the new part is touched.
template <class T, class Allocator>
void resizeLarge(std::vector<T, Allocator>& buffer, std::size_t size) {
    if (size > buffer.capacity()) {
        buffer.reserve(size);
        preferLargePages(buffer.data(), buffer.capacity() * sizeof(T));
    }
    buffer.resize(size);
}

} // namespace plakio
