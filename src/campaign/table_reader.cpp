#include "campaign/table_reader.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace plakio::campaign {

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            code = (code << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and code points past Unicode's end.
        constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Spaces belong to the field (RFC 4180), so none is trimmed.
int noSpace(unsigned char) {
    return 0;
}

void onCell(void* data, std::size_t size, void* reader) {
    static_cast<TableReader*>(reader)->addCell(static_cast<const char*>(data), data ? size : 0);
}

void onRecord(int, void* reader) {
    static_cast<TableReader*>(reader)->endRecord();
}

} // namespace

TableKind tableKindOf(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".tsv" || ext == ".tab" ? TableKind::Tsv : TableKind::Csv;
}

struct TableReader::Parser {
    csv_parser p{};
};

TableReader::TableReader(std::istream& in, TableKind kind) : parser_(std::make_unique<Parser>()), in_(in) {
    // A quote out of place is an error rather than text, and so is a quote left open at the end.
    csv_init(&parser_->p, CSV_STRICT | CSV_STRICT_FINI);
    csv_set_space_func(&parser_->p, noSpace);
    if (kind == TableKind::Tsv) {
        csv_set_delim(&parser_->p, CSV_TAB);
        // TSV has no quoting: a quote is a character like any other.
        csv_set_quote(&parser_->p, 0);
    }
    while (!haveHeader_ && !error_ && feedMore()) {
    }
    if (!haveHeader_ && !error_) fail(line_, "the table is empty: its first row must name the columns");
}

TableReader::~TableReader() {
    csv_free(&parser_->p);
}

std::optional<std::size_t> TableReader::columnIndex(std::string_view name) const {
    const auto it = std::find(columns_.begin(), columns_.end(), name);
    if (it == columns_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - columns_.begin());
}

void TableReader::fail(std::size_t line, std::string message) {
    if (error_) return;
    error_ = TableError{line, std::move(message)};
    ready_.clear();
    readyFront_ = 0;
}

void TableReader::addCell(const char* data, std::size_t size) {
    if (error_) return;
    if (record_.size() >= kMaxColumns) {
        fail(recordLine_, "a row has more than " + std::to_string(kMaxColumns) + " cells");
        return;
    }
    if (size > kMaxCellBytes) {
        fail(recordLine_ ? recordLine_ : line_,
             "a cell is longer than " + std::to_string(kMaxCellBytes) + " bytes");
        return;
    }
    record_.emplace_back(data ? data : "", size);
}

void TableReader::endRecord() {
    const std::size_t line = recordLine_ ? recordLine_ : line_;
    recordLine_ = 0;
    std::vector<std::string> cells = std::move(record_);
    record_.clear();
    if (error_) return;
    for (const std::string& cell : cells) {
        if (!isValidUtf8(cell)) {
            fail(line, "a cell is not UTF-8 text");
            return;
        }
    }
    if (!haveHeader_) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (!cells[i].empty() && std::find(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(i),
                                               cells[i]) != cells.begin() + static_cast<std::ptrdiff_t>(i)) {
                fail(line, "the column \"" + cells[i] + "\" is named twice");
                return;
            }
        }
        columns_ = std::move(cells);
        haveHeader_ = true;
        return;
    }
    if (cells.size() != columns_.size()) {
        fail(line, "the row has " + std::to_string(cells.size()) + " cells but the table has " +
                       std::to_string(columns_.size()) + " columns");
        return;
    }
    ready_.push_back(TableRow{++rowsMade_, line, std::move(cells)});
}

// Feeds the parser up to one chunk of the file, a line at a time so that every record knows the line
// it starts on. False once the file is over or the table failed.
bool TableReader::feedMore() {
    if (finished_ || error_) return false;
    std::array<char, kChunkBytes> chunk;
    in_.read(chunk.data(), chunk.size());
    std::size_t size = static_cast<std::size_t>(in_.gcount());
    std::string_view bytes(chunk.data(), size);
    if (atStart_ && size > 0) {
        atStart_ = false;
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    }
    while (!bytes.empty() && !error_) {
        // The line feed of a CR LF pair split between two pieces of the file ends no line of its own.
        const bool restOfBreak = afterCarriageReturn_ && bytes.front() == '\n';
        afterCarriageReturn_ = false;
        // A line ends at LF, CR LF, or a CR alone (as old Mac files have it), as the parser's records do.
        const std::size_t breakAt = restOfBreak ? 0 : bytes.find_first_of("\r\n");
        std::size_t piece = bytes.size();
        if (breakAt != std::string_view::npos) {
            piece = breakAt + 1;
            if (bytes[breakAt] == '\r') {
                if (piece < bytes.size() && bytes[piece] == '\n')
                    ++piece;
                else if (piece == bytes.size())
                    afterCarriageReturn_ = true;
            }
        }
        const std::string_view segment = bytes.substr(0, piece);
        // A record starts at the first line that holds more than its line break.
        if (recordLine_ == 0 && segment != "\n" && segment != "\r\n" && segment != "\r") recordLine_ = line_;
        if (csv_parse(&parser_->p, segment.data(), segment.size(), onCell, onRecord, this) !=
            segment.size()) {
            fail(recordLine_ ? recordLine_ : line_,
                 "malformed quoting (a quote inside an unquoted cell, or text after a closing quote)");
            return false;
        }
        if (parser_->p.entry_pos > kMaxCellBytes) {
            fail(recordLine_ ? recordLine_ : line_,
                 "a cell is longer than " + std::to_string(kMaxCellBytes) + " bytes");
            return false;
        }
        if (breakAt != std::string_view::npos && !restOfBreak) ++line_;
        bytes.remove_prefix(piece);
    }
    if (error_) return false;
    if (size < chunk.size()) {
        finished_ = true;
        const std::size_t openLine = recordLine_;
        if (csv_fini(&parser_->p, onCell, onRecord, this) != 0) {
            fail(openLine ? openLine : line_, "a quote is not closed (the cell starts on this line's row)");
            return false;
        }
    }
    return true;
}

std::optional<TableRow> TableReader::next() {
    while (readyFront_ >= ready_.size()) {
        ready_.clear();
        readyFront_ = 0;
        if (!feedMore() && readyFront_ >= ready_.size()) return std::nullopt;
    }
    if (error_) return std::nullopt;
    return std::move(ready_[readyFront_++]);
}

} // namespace plakio::campaign
