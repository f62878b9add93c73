#pragma once
// The address space of a whole picture whose rows are decoded or drawn a band at a time, at their own
// places, so that every address and sample is the whole picture's.
//
// Memory touched for the first time is dear: the system clears it, and under virtualisation the host
// backs it besides (about 2 ms a megabyte on a small virtual machine, against a twentieth of that for
// memory used before). So the large pages of rows no longer in use are not given back at once: a few
// are kept and moved, page tables and all, under the rows used next. A picture drawn down its height
// then touches fresh memory for its first bands only. (A buffer written again and again, band after
// band, is such a space too: its memory is on large pages from its first use.)
//
// Not safe to call from several threads at once: its owner serialises use() and giveBack(). The bytes
// themselves may be written by several threads, each in rows it was given.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace plakio {

class PictureSpace {
public:
    // Reserves `bytes` of address space without memory; nothing when there is no such space.
    static std::unique_ptr<PictureSpace> reserve(std::size_t bytes);
    ~PictureSpace();
    PictureSpace(const PictureSpace&) = delete;
    PictureSpace& operator=(const PictureSpace&) = delete;

    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

    // Bytes [begin, end) are about to be used. Large pages of theirs without memory take the memory
    // of kept pages where there is some; what they held before is undefined.
    void use(std::size_t begin, std::size_t end);
    // Bytes [begin, end), given to use() before, are no longer used. A large page no range uses any more
    // is kept for the next use(), while fewer than kKeptPages are; otherwise its memory goes back.
    void giveBack(std::size_t begin, std::size_t end);

    // Large pages kept unused at most: as many as a few bands of the largest picture.
    static constexpr std::size_t kKeptPages = 8;

private:
    PictureSpace(std::uint8_t* data, std::size_t size, std::size_t mapped);
    struct PageRange {
        std::size_t first = 0, last = 0; // [first, last) of pages_
    };
    // The large pages that [begin, end) touches.
    PageRange pagesOf(std::size_t begin, std::size_t end) const;
    std::uint8_t* pageAt(std::size_t page) const;
    void forget(std::size_t page); // gives its memory back

    struct Page {
        std::uint32_t users = 0;
        bool memory = false; // touched since it last gave its memory back
    };
    std::uint8_t* data_;   // on a large page's boundary
    std::size_t size_;
    std::size_t mapped_;   // whole large pages
    std::vector<Page> pages_;
    std::size_t kept_ = 0;    // pages with memory and no users
    bool canMove_ = true;     // the system moves pages (it does since Linux 5.13)
};

} // namespace plakio
