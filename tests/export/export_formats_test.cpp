/*
 * Checks the export format table against everything that reads it: name lookup by extension and
 * other names, the file-chooser pattern, the usage text and the chooser's bubbles.
 */
#include "export/export_formats.h"
#include "export/export_flow.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace plakio::exporting;

TEST(ExportFormats, NamesAreReadWhateverTheirCaseAndUnknownOnesAreRefused) {
    struct Case {
        const char* name;
        std::optional<ExportFormat> expected;
    };
    // Lookup ignores case but not extra characters, so "pdf " with a trailing space and the prefix
    // "jp" both give nullopt.
    const Case cases[] = {
        {"jpg", ExportFormat::Jpeg}, {"JPEG", ExportFormat::Jpeg}, {"Png", ExportFormat::Png},
        {"pdf", ExportFormat::Pdf},  {"", std::nullopt},           {"gif", std::nullopt},
        {"jp", std::nullopt},        {"pdf ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(formatNamed(c.name), c.expected) << c.name;
    // Every row's own names lead back to it.
    for (const ExportFormatRow& row : exportFormats()) {
        EXPECT_EQ(formatNamed(row.extension), row.format) << row.extension;
        for (const char* other : row.otherNames) EXPECT_EQ(formatNamed(other), row.format) << other;
    }
}

TEST(ExportFormats, TheChooserTheDialogAndUsageMessagesFollowTheTable) {
    EXPECT_EQ(filePatternFor(ExportFormat::Jpeg), "*.jpg *.jpeg");
    EXPECT_EQ(filePatternFor(ExportFormat::Pdf), "*.pdf");
    EXPECT_EQ(formatChoicesText(), "jpg, png or pdf");

    // One file bubble per format, in the table's order, then the custom size; each bubble finds its row.
    const auto& bubbles = exportBubbles();
    // ASSERT rather than EXPECT, because the index loop below reads bubbles[i] for every row and a
    // short list must stop the test before that.
    ASSERT_EQ(bubbles.size(), exportFormats().size() + 1);
    std::set<std::string> icons;
    for (std::size_t i = 0; i < exportFormats().size(); ++i) {
        const ExportFormatRow& row = exportFormats()[i];
        EXPECT_EQ(bubbles[i].id, row.bubble);
        EXPECT_EQ(bubbles[i].icon, row.bubbleIcon);
        ASSERT_NE(rowForBubble(row.bubble), nullptr);
        EXPECT_EQ(rowForBubble(row.bubble)->format, row.format);
        icons.insert(row.bubbleIcon);
    }
    // Collecting the icons in a set catches two rows that share one, since a duplicate would
    // shrink the count below the row count.
    EXPECT_EQ(icons.size(), exportFormats().size()) << "each format has a bubble of its own";
    EXPECT_EQ(bubbles.back().id, BubbleId::CustomSize);
    // Bubbles with no format row, such as the custom size and a sharing service, must map to null
    // rather than to some row.
    EXPECT_EQ(rowForBubble(BubbleId::CustomSize), nullptr);
    EXPECT_EQ(rowForBubble(BubbleId::Facebook), nullptr);
}
