#pragma once
// plakio-cli batch: one banner per row of a table, from one design.
#include "cli/cli.h"

#include <atomic>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace plakio::cli {

// Exit status: 0 every row written (or skipped by --resume), 1 some rows failed (each reported), 2 bad
// usage, a placeholder the table lacks, a malformed table or names that collide (nothing written), 130
// stopped by SIGINT or SIGTERM (the rows under way finished, nothing partial left).
int batch(const std::vector<std::string>& args, const std::optional<std::filesystem::path>& dataDir,
          std::ostream& out, std::ostream& err, const CliServices& services);

// Set by SIGINT and SIGTERM while a batch runs (and by tests): no row is started after it.
std::atomic<int>& batchStopRequested();

} // namespace plakio::cli
