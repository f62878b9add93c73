#include "platform/picture/picture_space.h"

#include <algorithm>
#include <cstdint>

#include <sys/mman.h>

namespace plakio {

namespace {

constexpr std::uintptr_t kPage = 2u << 20;

} // namespace

std::unique_ptr<PictureSpace> PictureSpace::reserve(std::size_t bytes) {
    if (bytes == 0 || bytes > SIZE_MAX / 2) return nullptr;
    // Whole large pages from the first byte to the last: a picture that starts or ends inside one would
    // take its rows there a small page, and a fault, at a time.
    const std::size_t mapped = (bytes + kPage - 1) / kPage * kPage;
    void* space = ::mmap(nullptr, mapped + kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                         -1, 0);
    if (space == MAP_FAILED) return nullptr;
    const auto begin = reinterpret_cast<std::uintptr_t>(space);
    const auto aligned = (begin + kPage - 1) / kPage * kPage;
    if (aligned > begin) ::munmap(space, aligned - begin);
    if (begin + kPage > aligned) ::munmap(reinterpret_cast<void*>(aligned + mapped), begin + kPage - aligned);
    auto* data = reinterpret_cast<std::uint8_t*>(aligned);
    // A small picture is not worth a large page of memory.
    if (bytes >= kPage / 2) ::madvise(data, mapped, MADV_HUGEPAGE);
    try {
        return std::unique_ptr<PictureSpace>(new PictureSpace(data, bytes, mapped));
    } catch (...) {
        ::munmap(data, mapped);
        throw;
    }
}

PictureSpace::PictureSpace(std::uint8_t* data, std::size_t size, std::size_t mapped)
    : data_(data), size_(size), mapped_(mapped), pages_(mapped / kPage) {}

PictureSpace::~PictureSpace() { ::munmap(data_, mapped_); }

std::uint8_t* PictureSpace::pageAt(std::size_t page) const { return data_ + page * kPage; }

PictureSpace::PageRange PictureSpace::pagesOf(std::size_t begin, std::size_t end) const {
    end = std::min(end, size_);
    if (begin >= end) return {};
    return {begin / kPage, (end + kPage - 1) / kPage};
}

void PictureSpace::use(std::size_t begin, std::size_t end) {
    const PageRange range = pagesOf(begin, end);
    for (std::size_t p = range.first; p < range.last; ++p)
        if (pages_[p].users++ == 0 && pages_[p].memory) --kept_;
    std::size_t source = 0;
    for (std::size_t p = range.first; p < range.last && kept_ > 0 && canMove_; ++p) {
        if (pages_[p].memory) continue;
        while (pages_[source].users > 0 || !pages_[source].memory) ++source; // one exists: kept_ > 0
        // The kept page's memory moves here; its own place stays reserved, without memory.
        void* moved = ::mremap(pageAt(source), kPage, kPage, MREMAP_MAYMOVE | MREMAP_FIXED | MREMAP_DONTUNMAP,
                               pageAt(p));
        if (moved == MAP_FAILED) {
            canMove_ = false; // an older system: pages go back as they are given back
            break;
        }
        pages_[source].memory = false;
        --kept_;
    }
    for (std::size_t p = range.first; p < range.last; ++p) pages_[p].memory = true;
    if (!canMove_)
        for (std::size_t p = 0; p < pages_.size() && kept_ > 0; ++p)
            if (pages_[p].users == 0 && pages_[p].memory) {
                forget(p);
                --kept_;
            }
}

void PictureSpace::giveBack(std::size_t begin, std::size_t end) {
    const PageRange range = pagesOf(begin, end);
    for (std::size_t p = range.first; p < range.last; ++p) {
        Page& page = pages_[p];
        if (page.users == 0 || --page.users > 0 || !page.memory) continue;
        if (canMove_ && kept_ < kKeptPages)
            ++kept_;
        else
            forget(p);
    }
}

void PictureSpace::forget(std::size_t page) {
    ::madvise(pageAt(page), kPage, MADV_DONTNEED);
    pages_[page].memory = false;
}

} // namespace plakio
