/*
 * Saves a PNG into the album folder under the first free name "<baseName> n.png", trying n = 1 up
 * to kMaxAttempts. Each name is created exclusively, then written, synced, closed and read back to
 * be compared with the input before its path is returned. writeImage does the whole write on the
 * calling thread and only posts the result, so the callback runs later on the main queue. Any
 * failure gives no path and a message for the user.
 */
#include "platform/folder_album.h"

#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace plakio {

namespace fs = std::filesystem;

namespace {

std::string reason(int error) {
    return std::strerror(error);
}

// ::write may take fewer bytes than asked, so this loops until all are written. An interrupted
// call is retried; any other error returns false and leaves errno for the caller to read.
bool writeAll(int fd, const Bytes& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

FolderAlbum::FolderAlbum(fs::path directory, MainQueue& queue, std::string baseName)
    : directory_(std::move(directory)), queue_(queue), baseName_(std::move(baseName)) {}

void FolderAlbum::writeImage(Bytes png, std::function<void(const AlbumResult&)> done) {
    // The file is already written when this returns; only the callback is deferred. It runs on the
    // queue even when the result is a failure.
    AlbumResult result = write(png);
    queue_.post([done = std::move(done), result = std::move(result)] {
        if (done) done(result);
    });
}

AlbumResult FolderAlbum::write(const Bytes& png) const {
    if (png.empty()) return {std::nullopt, "There was no picture to save."};
    std::error_code ec;
    fs::create_directories(directory_, ec);
    if (ec) return {std::nullopt, "The folder \"" + directory_.string() + "\" could not be made: " + ec.message()};
    // Names are tried in order, so with "Plakio 1.png" and "Plakio 2.png" present the picture
    // becomes "Plakio 3.png".
    for (int n = 1; n <= kMaxAttempts; ++n) {
        const fs::path file = directory_ / (baseName_ + " " + std::to_string(n) + ".png");
        // O_EXCL: the name is ours only if nothing, not even a dangling link, had it.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {std::nullopt, "\"" + file.filename().string() + "\" could not be made: " + reason(errno)};
        }
        const bool written = writeAll(fd, png) && ::fsync(fd) == 0;
        // errno is taken before close, which could overwrite it with its own error.
        const int writeError = errno;
        const bool closed = ::close(fd) == 0;
        // The limit is one byte over the picture's size, so a longer file is still read and then
        // fails the comparison instead of passing unnoticed. Nothing is read back if the write or
        // the close failed.
        auto back = written && closed ? readFile(file, png.size() + 1) : std::nullopt;
        if (!back || *back != png) {
            // A half-written picture is not left behind under a name that says it is one.
            fs::remove(file, ec);
            // When the write and sync succeeded, the failure was in close or the read-back, which
            // have no error number kept, so the message ends with a plain full stop.
            return {std::nullopt, "\"" + file.filename().string() + "\" could not be written" +
                                      (written ? std::string(".") : ": " + reason(writeError))};
        }
        return {file, {}};
    }
    return {std::nullopt, "The album folder \"" + directory_.string() + "\" has no free name left."};
}

} // namespace plakio
