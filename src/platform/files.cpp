#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace plakio {

namespace fs = std::filesystem;

namespace {

void setProblem(FileProblem* out, FileProblem problem) {
    if (out) *out = problem;
}

FileProblem problemOfErrno(int error) {
    return error == ENOENT || error == ENOTDIR ? FileProblem::Missing : FileProblem::Unreadable;
}

// Reads exactly `size` bytes at `offset`; false when the file ends early or a read fails.
bool readAt(int fd, std::uint8_t* out, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = ::pread(fd, out, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

// An open descriptor of a regular file, or -1. O_NONBLOCK: opening a FIFO must not wait for a writer
// (it is then refused by the fstat check); it changes nothing for a regular file.
int openRegular(int dirFd, const char* name, int extraFlags, struct stat* st, FileProblem* problem) {
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | extraFlags);
    if (fd < 0) {
        // O_NOFOLLOW refuses a symbolic link with ELOOP.
        setProblem(problem, errno == ELOOP ? FileProblem::NotRegularFile : problemOfErrno(errno));
        return -1;
    }
    if (::fstat(fd, st) != 0) {
        setProblem(problem, FileProblem::Unreadable);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st->st_mode)) {
        setProblem(problem, FileProblem::NotRegularFile);
        ::close(fd);
        return -1;
    }
    return fd;
}

// `name` directly inside `folder`, opened without following a symbolic link and only when it is a
// regular file. The kind is checked before opening (so a device is never opened) and again after (in
// case the entry was swapped in between).
int openRegularInFolder(const fs::path& folder, std::string_view name, struct stat* st,
                        FileProblem* problem) {
    if (!isSafePathComponent(name)) {
        setProblem(problem, FileProblem::Missing);
        return -1;
    }
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        setProblem(problem, problemOfErrno(errno));
        return -1;
    }
    const std::string entry(name);
    struct stat before {};
    int fd = -1;
    if (::fstatat(dirFd, entry.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0)
        setProblem(problem, problemOfErrno(errno));
    else if (!S_ISREG(before.st_mode))
        setProblem(problem, FileProblem::NotRegularFile);
    else
        fd = openRegular(dirFd, entry.c_str(), O_NOFOLLOW, st, problem);
    ::close(dirFd);
    return fd;
}

std::optional<Bytes> readWhole(int fd, const struct stat& st, std::uintmax_t maxBytes, FileProblem* problem) {
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > maxBytes) {
        setProblem(problem, FileProblem::TooLarge);
        return std::nullopt;
    }
    Bytes out(static_cast<std::size_t>(size));
    if (!readAt(fd, out.data(), out.size(), 0)) {
        setProblem(problem, FileProblem::Unreadable);
        return std::nullopt;
    }
    setProblem(problem, FileProblem::None);
    return out;
}

} // namespace

std::optional<Bytes> readFile(const fs::path& path, std::uintmax_t maxBytes) {
    struct stat st {};
    const int fd = openRegular(AT_FDCWD, path.c_str(), 0, &st, nullptr);
    if (fd < 0) return std::nullopt;
    auto bytes = readWhole(fd, st, maxBytes, nullptr);
    ::close(fd);
    return bytes;
}

const char* describe(FileProblem problem) {
    switch (problem) {
    case FileProblem::None:
        return "was read";
    case FileProblem::Missing:
        return "is missing";
    case FileProblem::NotRegularFile:
        return "is not a regular file";
    case FileProblem::TooLarge:
        return "is too large";
    case FileProblem::Unreadable:
        break;
    }
    return "could not be read";
}

EntryKind entryKindInFolder(const fs::path& folder, std::string_view name) {
    if (!isSafePathComponent(name)) return EntryKind::Missing;
    struct stat st {};
    if (::lstat((folder / fs::path(std::string(name))).c_str(), &st) != 0) return EntryKind::Missing;
    return S_ISREG(st.st_mode) ? EntryKind::RegularFile : EntryKind::Other;
}

std::optional<Bytes> readFileInFolder(const fs::path& folder, std::string_view name, std::uintmax_t maxBytes,
                                      FileProblem* problem) {
    struct stat st {};
    const int fd = openRegularInFolder(folder, name, &st, problem);
    if (fd < 0) return std::nullopt;
    auto bytes = readWhole(fd, st, maxBytes, problem);
    ::close(fd);
    return bytes;
}

std::optional<FileEnds> readFileEndsInFolder(const fs::path& folder, std::string_view name,
                                             std::size_t headBytes, std::size_t tailBytes,
                                             FileProblem* problem) {
    struct stat st {};
    const int fd = openRegularInFolder(folder, name, &st, problem);
    if (fd < 0) return std::nullopt;
    FileEnds ends;
    ends.size = static_cast<std::uintmax_t>(st.st_size);
    ends.head.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(headBytes, ends.size)));
    ends.tail.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(tailBytes, ends.size)));
    const bool ok =
        readAt(fd, ends.head.data(), ends.head.size(), 0) &&
        readAt(fd, ends.tail.data(), ends.tail.size(), static_cast<off_t>(ends.size - ends.tail.size()));
    ::close(fd);
    setProblem(problem, ok ? FileProblem::None : FileProblem::Unreadable);
    if (!ok) return std::nullopt;
    return ends;
}

std::optional<std::string> readTextFile(const fs::path& path, std::uintmax_t maxBytes) {
    auto bytes = readFile(path, maxBytes);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool syncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool writeFileAtomically(const fs::path& path, const void* data, std::size_t size) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    fs::path temp = path;
    temp += ".tmp-" + std::to_string(rng() % 1000000000u);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t left = size;
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        std::error_code ec;
        fs::remove(temp, ec);
        return false;
    }
    syncDirectory(path.has_parent_path() ? path.parent_path() : fs::path("."));
    return true;
}

bool isSafePathComponent(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

} // namespace plakio
