#pragma once
// The file formats a picture can be exported as, one row each: what every part that offers, names or
// parses a format reads (the export chooser's bubbles, the custom size's choices, the save dialog's file
// types, the command line's --format). Adding a format is a row here, its encoder in `exportBands` and
// its bubble's artwork.
#include <optional>
#include <string>
#include <vector>

namespace plakio::exporting {

enum class ExportFormat { Jpeg, Png, Pdf };

// The chooser's bubbles, in the order they are shown: the social services first, then the files.
enum class BubbleId { Facebook = 1, Twitter = 2, Instagram = 3, Jpeg = 202, Png = 203, Pdf = 204, CustomSize = 205,
                      SaveDoc = 206 };

struct ExportFormatRow {
    ExportFormat format;
    // The file name's extension, and the other names --format and file names accept for it.
    const char* extension;
    std::vector<const char*> otherNames;
    // As the custom size's alert and the command line show it: "JPG".
    const char* shortName;
    // The save dialog's file type: "JPEG image" with "*.jpg *.jpeg".
    const char* typeName;
    // Its bubble in the export chooser: id, icon (also the control's name) and title.
    BubbleId bubble;
    const char* bubbleIcon;
    const char* bubbleTitle;
    // What the log says when the bubble is chosen.
    const char* logLine;
};

// In the chooser's order.
const std::vector<ExportFormatRow>& exportFormats();
const ExportFormatRow& rowFor(ExportFormat format);
// The row whose bubble this is; nothing for the bubbles that are no file format.
const ExportFormatRow* rowForBubble(BubbleId bubble);

// "jpg", "png", "pdf"; and back (case-insensitive, "jpeg" too).
const char* extensionFor(ExportFormat format);
std::optional<ExportFormat> formatNamed(const std::string& name);
// "*.jpg *.jpeg": the extensions a file of this format may have, as a file dialog's pattern.
std::string filePatternFor(ExportFormat format);
// "jpg, png or pdf": the --format values, for usage messages.
std::string formatChoicesText();

} // namespace plakio::exporting
