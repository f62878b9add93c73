#include "storage/save_transaction.h"

#include "platform/files.h"
#include "platform/uuid.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>
#include <atomic>
#include <thread>
#include <algorithm>

#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
#endif

namespace plakio::storage {

namespace fs = std::filesystem;

namespace {

SaveStepHook& stepHook() {
    static SaveStepHook hook;
    return hook;
}

bool& exchangeEnabled() {
    static bool enabled = true;
    return enabled;
}

bool exchangePaths(const fs::path& a, const fs::path& b) {
    if (!exchangeEnabled()) return false;
#ifdef SYS_renameat2
    return ::syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
#else
    errno = ENOSYS;
    return false;
#endif
}

bool syncFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Flushes every regular file of a folder (one level) and the folder itself. The files are flushed side by
// side: the file system then writes their journal in a few commits instead of one commit per file, which
// on a busy disk is the difference between tens of milliseconds and a few.
bool syncFolder(const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    if (ec) return false;
    std::atomic<bool> ok = true;
    std::atomic<std::size_t> next = 0;
    auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++)
            if (!syncFile(files[i])) ok = false;
    };
    constexpr std::size_t kFlushers = 8;
    std::vector<std::thread> flushers;
    for (std::size_t t = 1; t < std::min(kFlushers, files.size()); ++t)
        flushers.emplace_back(work);
    work();
    for (std::thread& t : flushers)
        t.join();
    return ok && syncDirectory(folder);
}

std::string describe(const char* what, const fs::path& path) {
    return std::string(what) + " \"" + path.filename().string() + "\": " + std::strerror(errno);
}

fs::path parkedPathFor(const fs::path& staging, const fs::path& project) {
    return staging / (project.filename().string() + ".previous");
}

int openSaveLock(const fs::path& documents, int operation) {
    // The documents directory itself carries the lock, so that nothing is left behind for it.
    const int fd = ::open(documents.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, operation) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

StagingLease::StagingLease(const fs::path& documentsDirectory)
    : fd_(openSaveLock(documentsDirectory, LOCK_SH)) {}

StagingLease::~StagingLease() {
    if (fd_ >= 0) ::close(fd_);
}

void setSaveStepHook(SaveStepHook hook) {
    stepHook() = std::move(hook);
}
void setAtomicExchangeEnabled(bool enabled) {
    exchangeEnabled() = enabled;
}
void saveStep(const char* step) {
    if (stepHook()) stepHook()(step);
}

SaveTransaction::SaveTransaction(fs::path documentsDirectory, fs::path projectFolder)
    : documents_(std::move(documentsDirectory)), project_(std::move(projectFolder)) {}

SaveTransaction::~SaveTransaction() {
    if (!staging_.empty()) {
        std::error_code ec;
        if (!committed_) fs::remove_all(staging_, ec);
        // The staging area stays only while another save is using it (removing a non-empty folder fails).
        fs::remove(staging_.parent_path(), ec);
    }
}

bool SaveTransaction::begin(std::string* error) {
    std::error_code ec;
    const fs::path area = documents_ / kStagingFolderName;
    fs::create_directories(area, ec);
    fs::create_directories(project_.parent_path(), ec);
    if (!lease_) lease_.emplace(documents_);
    staging_ = area / (project_.filename().string() + "." + makeUuidString());
    if (!fs::create_directory(staging_, ec) || ec) {
        if (error) *error = "Could not create a folder to save into: " + ec.message();
        staging_.clear();
        return false;
    }
    saveStep("staging created");
    return true;
}

bool SaveTransaction::commit(std::string* error) {
    if (staging_.empty()) return false;
    saveStep("before flush");
    if (!syncFolder(staging_)) {
        if (error) *error = describe("Could not write the project files to the disk", staging_);
        return false;
    }
    saveStep("flushed");
    std::error_code ec;
    const bool hadProject = fs::exists(project_, ec);
    if (hadProject && exchangePaths(staging_, project_)) {
        saveStep("exchanged");
        syncDirectory(project_.parent_path());
        committed_ = true;
        fs::remove_all(staging_, ec); // now holds the previous version
        return true;
    }
    if (hadProject) {
        // No atomic exchange here: park the old folder where the gallery does not look, then move the new
        // one in. A crash in between is undone by repairInterruptedSaves.
        const fs::path parked = parkedPathFor(staging_.parent_path(), project_);
        fs::remove_all(parked, ec);
        if (std::rename(project_.c_str(), parked.c_str()) != 0) {
            if (error) *error = describe("Could not replace the project folder", project_);
            return false;
        }
        saveStep("parked");
        if (std::rename(staging_.c_str(), project_.c_str()) != 0) {
            const std::string message = describe("Could not move the saved project into place", project_);
            std::rename(parked.c_str(), project_.c_str());
            if (error) *error = message;
            return false;
        }
        saveStep("moved");
        syncDirectory(project_.parent_path());
        committed_ = true;
        fs::remove_all(parked, ec);
        return true;
    }
    if (std::rename(staging_.c_str(), project_.c_str()) != 0) {
        if (error) *error = describe("Could not move the saved project into place", project_);
        return false;
    }
    saveStep("moved");
    syncDirectory(project_.parent_path());
    committed_ = true;
    return true;
}

namespace {
std::vector<fs::path> entriesOf(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(it->path());
    return out;
}
} // namespace

bool SaveTransaction::repairInterruptedSaves(const fs::path& documentsDirectory) {
    std::error_code ec;
    if (!fs::is_directory(documentsDirectory, ec)) return true; // nothing was ever saved here
    const int lock = openSaveLock(documentsDirectory, LOCK_EX | LOCK_NB);
    if (lock < 0) return false; // another process is saving; its staging folders are alive
    struct Unlock {
        int fd;
        ~Unlock() { ::close(fd); }
    } unlock{lock};
    const fs::path area = documentsDirectory / kStagingFolderName;
    const fs::path drawings = documentsDirectory / "drawings";
    static const std::string parkedSuffix = ".previous";
    for (const fs::path& entry : entriesOf(area)) {
        const std::string name = entry.filename().string();
        if (name.size() <= parkedSuffix.size() || !name.ends_with(parkedSuffix)) continue;
        const std::string id = name.substr(0, name.size() - parkedSuffix.size());
        const fs::path target = drawings / id;
        if (isSafePathComponent(id) && !fs::exists(target, ec)) {
            fs::create_directories(drawings, ec);
            std::rename(entry.c_str(), target.c_str());
        }
    }
    // Whatever is left in the staging area is an unfinished save or an old version already replaced.
    fs::remove_all(area, ec);
    // Older versions saved by moving the folder to "<identifier>_bak" first; bring such a backup back when
    // the project itself is gone, instead of listing it as a second project.
    for (const fs::path& entry : entriesOf(drawings)) {
        const std::string name = entry.filename().string();
        if (name.size() <= 4 || !name.ends_with("_bak")) continue;
        const fs::path target = drawings / name.substr(0, name.size() - 4);
        if (!fs::exists(target, ec) && fs::exists(entry / "layers.txt", ec))
            std::rename(entry.c_str(), target.c_str());
    }
    return true;
}

} // namespace plakio::storage
