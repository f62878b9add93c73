#pragma once
// Writing a project folder so that an interruption at any instant (crash, power loss, full disk)
// leaves the project complete under its own identifier: the old version or the new one, never a
// half-written folder and never a second project named "…_bak".
//
// The new contents are written into a staging folder beside the drawings directory, flushed, and then
// swapped with the project folder in one atomic exchange. Where the file system cannot exchange, the old
// folder is first parked in the staging area; `repairInterruptedSaves` puts a parked folder back when a
// crash hit between the two renames.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace plakio::storage {

// The staging area lives in the documents directory, outside "drawings", so the gallery never lists
// it and its orphan cleanup never races with a save in progress.
inline constexpr const char* kStagingFolderName = ".plakio-saving";

// Held by everything that works in the staging area (saves, template copies) for as long as it does: a
// shared lock on the documents directory. The repair takes the same lock exclusively, so a repair run by a
// second process (the command line while the app is open, a second window) never takes a staging folder from
// under work in progress.
class StagingLease {
  public:
    explicit StagingLease(const std::filesystem::path& documentsDirectory);
    ~StagingLease();
    StagingLease(const StagingLease&) = delete;
    StagingLease& operator=(const StagingLease&) = delete;

  private:
    int fd_;
};

class SaveTransaction {
  public:
    // `projectFolder` is drawings/<identifier>.
    SaveTransaction(std::filesystem::path documentsDirectory, std::filesystem::path projectFolder);
    ~SaveTransaction(); // removes what an unfinished transaction staged

    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

    // Creates an empty staging folder; its path is where the caller writes the new contents.
    bool begin(std::string* error);
    const std::filesystem::path& stagingFolder() const { return staging_; }
    // Flushes the staged files and swaps them in. On failure the project folder is as before.
    bool commit(std::string* error);

    // Puts back folders parked by a save that was interrupted between its two renames, and folds a
    // "<identifier>_bak" folder left by older versions back into place when its project is missing.
    // Also clears stale staging folders. Safe to call at any start, from any process: while another process
    // is saving it changes nothing and returns false.
    static bool repairInterruptedSaves(const std::filesystem::path& documentsDirectory);

  private:
    std::filesystem::path documents_;
    std::filesystem::path project_;
    std::filesystem::path staging_;
    bool committed_ = false;
    std::optional<StagingLease> lease_;
};

// Test hook: counts the steps of a save and calls the handler at each; a fault-injection test makes the
// handler kill the process at a chosen step.
using SaveStepHook = std::function<void(const char* step)>;
void setSaveStepHook(SaveStepHook hook);
void saveStep(const char* step);
// Test hook: pretend the file system cannot exchange two folders atomically.
void setAtomicExchangeEnabled(bool enabled);

} // namespace plakio::storage
