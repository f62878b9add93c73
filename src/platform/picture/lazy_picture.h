#pragma once
// A picture drawn once, straight from its file (an export of a project from its folder), need not be
// held whole: its rows are decoded when a band being drawn needs them, and rows no longer needed give
// their memory back. On a large canvas that is the difference between touching a hundred fresh
// megabytes and a few.
#include <cstdint>
#include <memory>

namespace plakio {

class LazyPicture {
public:
    virtual ~LazyPicture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Makes rows [first, last) readable at pixels(): premultiplied 0xAARRGGBB words, `width` to a row,
    // the whole picture's rows at their own places. What other rows hold is undefined. False when the
    // rows cannot be decoded (a file damaged after it was opened).
    virtual bool prepareRows(int first, int last) = 0;
    virtual const std::uint32_t* pixels() const = 0;
};

using LazyPictureRef = std::shared_ptr<LazyPicture>;

} // namespace plakio
