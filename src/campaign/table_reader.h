#pragma once
// A campaign's table, read a row at a time as the file is streamed: CSV (RFC 4180: quoted fields may
// hold commas, quotes and line breaks) or TSV, UTF-8 with or without a byte-order mark, the first row
// naming the columns. Only the rows not yet handed out are held.
#include <cstddef>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plakio::campaign {

enum class TableKind { Csv, Tsv };

// TSV for the ".tsv" and ".tab" extensions (any case), CSV otherwise.
TableKind tableKindOf(const std::filesystem::path& file);

// Bounds on what one table may ask of the reader's memory.
inline constexpr std::size_t kMaxCellBytes = 64 * 1024;
inline constexpr std::size_t kMaxColumns = 1000;

struct TableRow {
    std::size_t number = 0;         // 1 for the first row after the header
    std::size_t line = 0;           // the file's line where the row starts, from 1
    std::vector<std::string> cells; // one per column
};

struct TableError {
    std::size_t line = 0;
    std::string message;
};

class TableReader {
  public:
    // Reads up to and including the header; error() tells when that failed.
    TableReader(std::istream& in, TableKind kind);
    ~TableReader();
    TableReader(const TableReader&) = delete;
    TableReader& operator=(const TableReader&) = delete;

    const std::vector<std::string>& columns() const { return columns_; }
    std::optional<std::size_t> columnIndex(std::string_view name) const;
    // The next row; nothing at the end of the table or once an error was met.
    std::optional<TableRow> next();
    // What made the table unreadable, with its line.
    const std::optional<TableError>& error() const { return error_; }

    // Called by the parser's callbacks.
    void addCell(const char* data, std::size_t size);
    void endRecord();

  private:
    bool feedMore();
    void fail(std::size_t line, std::string message);

    struct Parser;
    std::unique_ptr<Parser> parser_;
    std::istream& in_;
    std::vector<std::string> columns_;
    bool haveHeader_ = false;
    std::vector<std::string> record_;
    std::vector<TableRow> ready_; // complete rows not yet handed out, oldest first
    std::size_t readyFront_ = 0;
    std::size_t line_ = 1;       // of the bytes being fed
    std::size_t recordLine_ = 0; // where the record being read started; 0 between records
    std::size_t rowsMade_ = 0;
    bool atStart_ = true;
    bool afterCarriageReturn_ = false; // the last piece fed ended in CR
    bool finished_ = false;
    std::optional<TableError> error_;
};

} // namespace plakio::campaign
