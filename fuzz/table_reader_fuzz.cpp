// The campaign table reader, as CSV and as TSV. Whatever the bytes, it must answer without crashing or
// holding more than its bounds, and every row it hands out must fit the header: one cell per column,
// numbered one after another, starting on a line after the one before.
#include "campaign/table_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (auto kind : {plakio::campaign::TableKind::Csv, plakio::campaign::TableKind::Tsv}) {
        std::istringstream in(text);
        plakio::campaign::TableReader reader(in, kind);
        if (reader.columns().size() > plakio::campaign::kMaxColumns) std::abort();
        std::size_t number = 0, line = 1;
        while (auto row = reader.next()) {
            if (row->number != ++number || row->line <= line) std::abort();
            if (row->cells.size() != reader.columns().size()) std::abort();
            for (const auto& cell : row->cells)
                if (cell.size() > plakio::campaign::kMaxCellBytes) std::abort();
            line = row->line;
        }
    }
    return 0;
}
