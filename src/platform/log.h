#pragma once
// The system writes fixed lines to one log; there are no levels.
#include <functional>
#include <string>

namespace plakio {

void plakioLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where log lines go (stderr by default); returns the previous sink. Tests capture lines here.
using LogSink = std::function<void(const std::string&)>;
LogSink setLogSink(LogSink sink);

} // namespace plakio
