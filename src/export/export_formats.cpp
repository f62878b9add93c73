/*
 * Keeps one static table of export formats and answers every lookup against it: by format, by
 * chooser bubble, by a typed name, as a file dialog's pattern, or as a usage list. Each lookup
 * walks the rows in order, so the table's order is the chooser's order and the order of the usage
 * text.
 */
#include "export/export_formats.h"

#include <algorithm>
#include <cctype>

namespace plakio::exporting {

// Built once, on the first call, and shared by every lookup afterwards.
const std::vector<ExportFormatRow>& exportFormats() {
    // clang-format off
    static const std::vector<ExportFormatRow> rows{
        {ExportFormat::Jpeg, "jpg", {"jpeg"}, "JPG", "JPEG image",
         BubbleId::Jpeg, "jpegExport", "Export as JPG", "jpeg Export"},
        {ExportFormat::Png, "png", {}, "PNG", "PNG image",
         BubbleId::Png, "pngExport", "Export as PNG", "png Export"},
        {ExportFormat::Pdf, "pdf", {}, "PDF", "PDF document",
         BubbleId::Pdf, "pdfExport", "Export as PDF", "pdf Export"},
    };
    // clang-format on
    return rows;
}

const ExportFormatRow& rowFor(ExportFormat format) {
    const auto& rows = exportFormats();
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.format == format; });
    // A format with no row falls back to the first row, the JPG one; with all three formats listed
    // this does not happen.
    return it != rows.end() ? *it : rows.front();
}

const ExportFormatRow* rowForBubble(BubbleId bubble) {
    for (const auto& row : exportFormats())
        if (row.bubble == bubble) return &row;
    // CustomSize, SaveDoc and the social bubbles have no row, so they get null.
    return nullptr;
}

const char* extensionFor(ExportFormat format) {
    return rowFor(format).extension;
}

std::optional<ExportFormat> formatNamed(const std::string& name) {
    std::string lower(name);
    // Lowercased through unsigned char so that bytes above 127 never reach tolower as negative
    // values; "JPEG", "Jpg" and "jpeg" all match the JPG row.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const auto& row : exportFormats()) {
        if (lower == row.extension) return row.format;
        for (const char* other : row.otherNames)
            if (lower == other) return row.format;
    }
    return std::nullopt;
}

std::string filePatternFor(ExportFormat format) {
    const ExportFormatRow& row = rowFor(format);
    std::string pattern = std::string("*.") + row.extension;
    // Jpeg gives "*.jpg *.jpeg"; Png, with no other names, gives just "*.png".
    for (const char* other : row.otherNames) pattern += std::string(" *.") + other;
    return pattern;
}

std::string formatChoicesText() {
    const auto& rows = exportFormats();
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A comma goes before each later row and " or " before the last: three rows give "jpg, png
        // or pdf", and a single row would give "jpg" alone.
        if (i > 0) text += i + 1 == rows.size() ? " or " : ", ";
        text += rows[i].extension;
    }
    return text;
}

} // namespace plakio::exporting
