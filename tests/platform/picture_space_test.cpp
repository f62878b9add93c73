#include "platform/picture/picture_space.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

using namespace plakio;

namespace {

constexpr std::size_t kLargePage = 2u << 20;

// Bytes of [data, data + size) the system holds memory for.
std::size_t residentBytes(const std::uint8_t* data, std::size_t size) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> held((size + page - 1) / page);
    if (::mincore(const_cast<std::uint8_t*>(data), size, held.data()) != 0) return SIZE_MAX;
    std::size_t pages = 0;
    for (unsigned char h : held) pages += h & 1;
    return pages * page;
}

// Every byte of a band says which band it is: memory moved under a band still in use would show.
void fill(PictureSpace& space, std::size_t begin, std::size_t end, std::uint8_t band) {
    std::fill(space.data() + begin, space.data() + end, band);
}

bool holds(const PictureSpace& space, std::size_t begin, std::size_t end, std::uint8_t band) {
    return std::all_of(space.data() + begin, space.data() + end, [band](std::uint8_t b) { return b == band; });
}

} // namespace

// A picture's rows are used a band at a time down its height, the next bands while the last ones are
// still in use, bands of any size sharing large pages with their neighbours: the rows of every band in
// use keep what was written in them whatever other bands are given back and used, and the memory held
// stays that of the bands in use and the few pages kept for the next ones.
TEST(PictureSpace, BandsInUseKeepTheirRowsAndMemoryStaysThatOfAFewBands) {
    struct Case {
        const char* what;
        std::size_t bandBytes;
        int inUseAtOnce;
    };
    const Case cases[] = {
        {"bands smaller than a large page, three at once", 1300 * 1000, 3},
        {"bands of a few large pages, two at once", 5 * kLargePage + 12345, 2},
        {"one band at a time, on a page boundary", 2 * kLargePage, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t size = 30 * c.bandBytes + 777;
        auto space = PictureSpace::reserve(size);
        ASSERT_TRUE(space);
        ASSERT_EQ(space->size(), size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(space->data()) % kLargePage, 0u) << "whole large pages";
        const std::size_t bands = (size + c.bandBytes - 1) / c.bandBytes;
        std::deque<std::size_t> inUse;
        std::size_t mostHeld = 0;
        for (std::size_t band = 0; band < bands; ++band) {
            if (inUse.size() == static_cast<std::size_t>(c.inUseAtOnce)) {
                const std::size_t done = inUse.front();
                inUse.pop_front();
                space->giveBack(done * c.bandBytes, std::min(size, (done + 1) * c.bandBytes));
            }
            const std::size_t begin = band * c.bandBytes, end = std::min(size, begin + c.bandBytes);
            space->use(begin, end);
            fill(*space, begin, end, static_cast<std::uint8_t>(band + 1));
            inUse.push_back(band);
            for (std::size_t b : inUse)
                ASSERT_TRUE(holds(*space, b * c.bandBytes, std::min(size, (b + 1) * c.bandBytes),
                                  static_cast<std::uint8_t>(b + 1)))
                    << "band " << b << " after band " << band << " was taken";
            mostHeld = std::max(mostHeld, residentBytes(space->data(), size));
        }
        // Each band in use may straddle one more page; the kept pages come on top.
        const std::size_t bound =
            (c.inUseAtOnce * ((c.bandBytes + kLargePage - 1) / kLargePage + 1) + PictureSpace::kKeptPages) *
            kLargePage;
        EXPECT_LE(mostHeld, bound);
        EXPECT_GT(mostHeld, 0u);
    }
}

// Bands asked for again after they were given back, out of order, read what is written in them anew, and
// a range used twice at once (two bands sharing a page) is given back only when both are done.
TEST(PictureSpace, SharedPagesAreKeptUntilTheirLastBandIsDone) {
    auto space = PictureSpace::reserve(12 * kLargePage);
    ASSERT_TRUE(space);
    const std::size_t half = kLargePage / 2;
    // Two bands within one large page, and others elsewhere taking kept memory.
    space->use(0, half);
    space->use(half, kLargePage);
    fill(*space, 0, half, 1);
    fill(*space, half, kLargePage, 2);
    space->giveBack(0, half);
    for (std::size_t page : {7, 3, 9}) {
        space->use(page * kLargePage, (page + 1) * kLargePage);
        fill(*space, page * kLargePage, (page + 1) * kLargePage, static_cast<std::uint8_t>(page));
        space->giveBack(page * kLargePage, (page + 1) * kLargePage);
    }
    EXPECT_TRUE(holds(*space, half, kLargePage, 2)) << "the page is still in use by the second band";
    space->giveBack(half, kLargePage);
    space->use(5 * kLargePage, 6 * kLargePage);
    fill(*space, 5 * kLargePage, 6 * kLargePage, 5);
    space->use(0, kLargePage);
    fill(*space, 0, kLargePage, 4);
    EXPECT_TRUE(holds(*space, 5 * kLargePage, 6 * kLargePage, 5));
    EXPECT_TRUE(holds(*space, 0, kLargePage, 4));
}

TEST(PictureSpace, NothingIsReservedForNothing) {
    EXPECT_FALSE(PictureSpace::reserve(0));
    EXPECT_FALSE(PictureSpace::reserve(SIZE_MAX));
}
