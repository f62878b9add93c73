/*
 * Tests TableReader, which reads a CSV or TSV table from a stream. The header row gives the
 * columns, then next() hands out one data row at a time with its row number and the file line it
 * starts on. Once next() stops, error() tells whether the table ended or was refused, and at which
 * line. tableKindOf picks the kind from the file name.
 */
#include "campaign/table_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace plakio::campaign {
namespace {

using Cells = std::vector<std::string>;

// Holds everything one reading yields, so a case can compare columns, cells, lines and the error
// at once.
struct Read {
    Cells columns;
    std::vector<Cells> rows;
    std::vector<std::size_t> lines;
    std::optional<TableError> error;
};

// Reads the whole table, checking along the way that row numbers run 1, 2, 3 with no gaps. error()
// is read only after next() has returned nothing.
Read readAll(const std::string& text, TableKind kind = TableKind::Csv) {
    std::istringstream in(text);
    TableReader reader(in, kind);
    Read out;
    out.columns = reader.columns();
    std::size_t expectedNumber = 1;
    while (auto row = reader.next()) {
        EXPECT_EQ(row->number, expectedNumber++);
        out.rows.push_back(row->cells);
        out.lines.push_back(row->line);
    }
    out.error = reader.error();
    return out;
}

TEST(TableReader, ReadsWhatRfc4180Allows) {
    struct Case {
        const char* name;
        std::string text;
        TableKind kind;
        Cells columns;
        std::vector<Cells> rows;
        std::vector<std::size_t> lines;
    };
    const Case cases[] = {
        {"plain",
         "Name,City\nAnna,Berlin\nBo,Oslo\n",
         TableKind::Csv,
         {"Name", "City"},
         {{"Anna", "Berlin"}, {"Bo", "Oslo"}},
         {2, 3}},
        {"no final line break", "A,B\n1,2", TableKind::Csv, {"A", "B"}, {{"1", "2"}}, {2}},
        {"CRLF", "A,B\r\n1,2\r\n3,4\r\n", TableKind::Csv, {"A", "B"}, {{"1", "2"}, {"3", "4"}}, {2, 3}},
        {"CR alone", "A,B\r1,2\r3,4\r", TableKind::Csv, {"A", "B"}, {{"1", "2"}, {"3", "4"}}, {2, 3}},
        {"CR LF inside quotes is one line",
         "A\r\n\"x\r\ny\"\r\n5\r\n",
         TableKind::Csv,
         {"A"},
         {{"x\r\ny"}, {"5"}},
         {2, 4}},
        {"comma in quotes", "A,B\n\"x, y\",z\n", TableKind::Csv, {"A", "B"}, {{"x, y", "z"}}, {2}},
        {"doubled quote", "A\n\"say \"\"hi\"\"\"\n", TableKind::Csv, {"A"}, {{"say \"hi\""}}, {2}},
        {"line breaks in quotes, later rows keep their lines",
         "A,B\n\"one\ntwo\nthree\",x\n4,5\n",
         TableKind::Csv,
         {"A", "B"},
         {{"one\ntwo\nthree", "x"}, {"4", "5"}},
         {2, 5}},
        {"BOM dropped",
         "\xEF\xBB\xBFHeadline,Offer\nHi,10%\n",
         TableKind::Csv,
         {"Headline", "Offer"},
         {{"Hi", "10%"}},
         {2}},
        {"spaces belong to the cell", "A,B\n  x , y \n", TableKind::Csv, {"A", "B"}, {{"  x ", " y "}}, {2}},
        {"empty cells", "A,B,C\n,,\n", TableKind::Csv, {"A", "B", "C"}, {{"", "", ""}}, {2}},
        {"blank lines skipped", "A\n\n1\n\n2\n", TableKind::Csv, {"A"}, {{"1"}, {"2"}}, {3, 5}},
        {"non-Latin and emoji",
         "Город,Emoji\nМосква,🎉\n",
         TableKind::Csv,
         {"Город", "Emoji"},
         {{"Москва", "🎉"}},
         {2}},
        {"header only", "A,B\n", TableKind::Csv, {"A", "B"}, {}, {}},
        {"TSV", "A\tB\nx, y\tz\n", TableKind::Tsv, {"A", "B"}, {{"x, y", "z"}}, {2}},
        {"TSV keeps quotes as text",
         "A\tB\n\"x\tsay \"hi\"\n",
         TableKind::Tsv,
         {"A", "B"},
         {{"\"x", "say \"hi\""}},
         {2}},
        {"TSV with BOM and CRLF",
         "\xEF\xBB\xBF"
         "A\tB\r\n1\t2\r\n",
         TableKind::Tsv,
         {"A", "B"},
         {{"1", "2"}},
         {2}},
    };
    // A case passes only with no error, so each of these inputs must read to the end, including
    // TSV with its quotes left as text.
    for (const Case& c : cases) {
        const Read r = readAll(c.text, c.kind);
        EXPECT_FALSE(r.error) << c.name << ": " << r.error->message;
        EXPECT_EQ(r.columns, c.columns) << c.name;
        EXPECT_EQ(r.rows, c.rows) << c.name;
        EXPECT_EQ(r.lines, c.lines) << c.name;
    }
}

TEST(TableReader, MalformedTablesNameTheirLine) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t line;
        const char* says;
    };
    // Each refusal names a line: the one where the bad cell or row starts, or 1 for header
    // problems and an empty table. For blank lines only, it is the line after the last break, here
    // 3.
    const Case cases[] = {
        {"unclosed quote at the end", "A,B\n1,2\n\"open,3\n4,5\n", 3, "not closed"},
        {"quote inside an unquoted cell", "A,B\n1,2\n3,x\"y\n", 3, "quoting"},
        {"text after a closing quote", "A\n\"x\"y\n", 2, "quoting"},
        {"too few cells", "A,B\n1,2\n3\n", 3, "1 cells but the table has 2 columns"},
        {"too many cells", "A,B\n1,2,3\n", 2, "3 cells"},
        {"empty", "", 1, "empty"},
        {"only blank lines", "\n\n", 3, "empty"},
        {"column named twice", "A,B,A\n1,2,3\n", 1, "named twice"},
        {"not UTF-8", "A\nab\xFF\n", 2, "UTF-8"},
        {"overlong UTF-8", "A\n\xC0\xAF\n", 2, "UTF-8"},
        {"cut UTF-8 at the end", "A\nx\xE2\x82\n", 2, "UTF-8"},
    };
    for (const Case& c : cases) {
        const Read r = readAll(c.text);
        ASSERT_TRUE(r.error) << c.name;
        EXPECT_EQ(r.error->line, c.line) << c.name << ": " << r.error->message;
        EXPECT_NE(r.error->message.find(c.says), std::string::npos) << c.name << ": " << r.error->message;
    }
}

TEST(TableReader, RowsBeforeTheErrorAreHandedOutAndNothingAfter) {
    // Rows far apart, so that the error comes in a later piece of the file than the first rows.
    std::string text = "A\n";
    for (int i = 0; i < 20000; ++i)
        text += "row" + std::to_string(i) + "\n";
    text += "\"never closed\n";
    const Read r = readAll(text);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->line, 20002u);
    // Not all 20000 rows come out, and those that do form an unbroken run from the first row.
    EXPECT_LT(r.rows.size(), 20000u);
    for (std::size_t i = 0; i < r.rows.size(); ++i)
        EXPECT_EQ(r.rows[i], Cells{"row" + std::to_string(i)});
}

TEST(TableReader, BoundsWhatOneCellOrRowMayHold) {
    // A quoted cell 10 bytes over kMaxCellBytes is refused as longer than allowed, at the line
    // where it starts.
    const Read longCell = readAll("A\n\"" + std::string(kMaxCellBytes + 10, 'x') + "\"\n");
    ASSERT_TRUE(longCell.error);
    EXPECT_NE(longCell.error->message.find("longer"), std::string::npos);
    EXPECT_EQ(longCell.error->line, 2u);

    std::string wide = "A\n";
    // kMaxColumns + 1 copies of "x," plus the final x make a row of kMaxColumns + 2 cells.
    for (std::size_t i = 0; i <= kMaxColumns; ++i)
        wide += "x,";
    const Read manyCells = readAll(wide + "x\n");
    ASSERT_TRUE(manyCells.error);
    EXPECT_NE(manyCells.error->message.find("more than"), std::string::npos);
}

TEST(TableReader, LongTablesStreamInOrder) {
    // More rows than fit one piece of the file: the row numbers and lines run on across pieces.
    std::ostringstream text;
    text << "N,Text\n";
    const int rows = 30000;
    for (int i = 1; i <= rows; ++i)
        text << i << ",\"line " << i << ", quoted\"\n";
    std::istringstream in(text.str());
    TableReader reader(in, TableKind::Csv);
    int seen = 0;
    while (auto row = reader.next()) {
        ++seen;
        ASSERT_EQ(row->number, static_cast<std::size_t>(seen));
        // The line is the row number plus one for the header, all the way through the 30000 rows.
        ASSERT_EQ(row->line, static_cast<std::size_t>(seen + 1));
        ASSERT_EQ(row->cells, (Cells{std::to_string(seen), "line " + std::to_string(seen) + ", quoted"}));
    }
    EXPECT_FALSE(reader.error());
    EXPECT_EQ(seen, rows);
}

TEST(TableReader, ALineBreakSplitBetweenPiecesOfTheFileIsOne) {
    // The CR of a CR LF is the last byte of the first 64 KiB the reader takes, its LF the first of the next.
    const std::string header = "A\r\n";
    const std::string longCell(65536 - header.size() - 1, 'x');
    const Read r = readAll(header + longCell + "\r\nnext\r\n");
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.rows, (std::vector<Cells>{{longCell}, {"next"}}));
    EXPECT_EQ(r.lines, (std::vector<std::size_t>{2, 3}));
}

TEST(TableReader, TheSeedTablesAreReadOrRefusedWithTheirLine) {
    struct Case {
        const char* file;
        std::size_t rows;
        std::size_t errorLine;  // 0: read whole
    };
    const Case cases[] = {
        {"quoted.csv", 3, 0},
        {"utf8.csv", 1, 0},
        {"bom.tsv", 2, 0},
        {"unclosed.csv", 0, 3},
    };
    for (const Case& c : cases) {
        // PLAKIO_CORPORA_DIR is a macro giving the folder of sample tables.
        const std::filesystem::path file = std::filesystem::path(PLAKIO_CORPORA_DIR) / "tables" / c.file;
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << c.file;
        TableReader reader(in, tableKindOf(file));
        std::size_t rows = 0;
        while (reader.next())
            ++rows;
        EXPECT_EQ(rows, c.rows) << c.file;
        EXPECT_EQ(reader.error() ? reader.error()->line : 0, c.errorLine) << c.file;
    }
}

TEST(TableReader, KindFromTheFileName) {
    // The extension is matched ignoring case. .tsv and .tab mean TSV, and anything else, even no
    // extension, means CSV.
    EXPECT_EQ(tableKindOf("rows.tsv"), TableKind::Tsv);
    EXPECT_EQ(tableKindOf("ROWS.TSV"), TableKind::Tsv);
    EXPECT_EQ(tableKindOf("rows.tab"), TableKind::Tsv);
    EXPECT_EQ(tableKindOf("rows.csv"), TableKind::Csv);
    EXPECT_EQ(tableKindOf("rows"), TableKind::Csv);
}

TEST(TableReader, ColumnIndex) {
    std::istringstream in("Headline,Photo\n");
    TableReader reader(in, TableKind::Csv);
    // Indices count from 0, and names must match exactly, case included.
    EXPECT_EQ(reader.columnIndex("Photo"), 1u);
    EXPECT_EQ(reader.columnIndex("photo"), std::nullopt);
}

} // namespace
} // namespace plakio::campaign
