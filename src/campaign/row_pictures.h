#pragma once
// The pictures a table's cells name: paths relative to the table's folder, which must stay inside it
// (no absolute path, no "..", no link leading out), be regular files of a bounded size and decode to a
// bounded number of pixels.
#include "platform/picture/image.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace plakio::campaign {

inline constexpr std::uintmax_t kMaxPictureFileBytes = 64u << 20;
inline constexpr std::int64_t kMaxPicturePixels = 8192LL * 8192LL;

struct PictureProblem {
    std::string message; // names the cell's path
};

class RowPictures {
  public:
    RowPictures(std::filesystem::path tableFolder, const ImageCodec& codec);
    // The picture `cell` names, decoded as it is to be shown (its stored orientation applied).
    std::variant<Image, PictureProblem> load(std::string_view cell) const;

  private:
    std::filesystem::path folder_;
    const ImageCodec& codec_;
};

} // namespace plakio::campaign
