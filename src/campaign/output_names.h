#pragma once
// The file names of a campaign's banners: a pattern such as "{{City}}-{{row}}" filled from each row and
// made into one safe file name, and the check that no two rows share one.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plakio::campaign {

inline constexpr const char* kDefaultNamePattern = "{{row}}";
// A whole file name, its extension included.
inline constexpr std::size_t kMaxFileNameBytes = 200;

// `name` as one file name of at most kMaxFileNameBytes with `extension` (".jpg") appended: no slash or
// backslash, no control character, no "..", no leading dot, no bytes that are not UTF-8, never empty.
std::string safeFileName(std::string_view name, std::string_view extension);

// The names a pattern's placeholders may use: the table's columns and "row", the row's number (a column
// named "row" wins).
struct NamePattern {
    std::string pattern;
    std::vector<std::string> columns;
    // The placeholders naming neither a column nor "row".
    std::vector<std::string> unknownNames() const;
    // The row's file name, made safe.
    std::string fileName(std::size_t rowNumber, const std::vector<std::string>& cells,
                         std::string_view extension) const;
};

// Remembers each name given out, to find two rows that would write the same file.
class NameRegistry {
  public:
    // The number of the row that already has `name`, or nothing (the name is then taken by `row`).
    std::optional<std::size_t> claim(const std::string& name, std::size_t row);

  private:
    std::unordered_map<std::string, std::size_t> rowOfName_;
};

} // namespace plakio::campaign
