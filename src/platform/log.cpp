/*
 * Formats printf-style lines and hands each one to a single replaceable sink; a mutex makes
 * calling the sink and swapping it one thread at a time.
 */
#include "platform/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace plakio {
namespace {
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
LogSink& currentSink() {
    // Function-local statics are built on first use, whatever order globals start in.
    static LogSink sink = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    return sink;
}
} // namespace

void plakioLog(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The length is measured on a copy, since vsnprintf consumes the list; a format error or empty
    // result still sends an empty line.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        std::vector<char> buf(static_cast<size_t>(length) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<size_t>(length));
    }
    va_end(args);
    std::lock_guard lock(sinkMutex());
    // An empty sink set through setLogSink drops the line.
    if (currentSink()) currentSink()(line);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

} // namespace plakio
