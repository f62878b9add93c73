#pragma once
// The photo album as a folder of PNG files (on a desktop, "Plakio" in the user's Pictures folder). Every
// picture gets a fresh name, created exclusively so that no file, ours or another's, is ever written
// over; the write is flushed and read back before it counts as saved.
#include "platform/queue.h"
#include "platform/services.h"

#include <filesystem>
#include <string>

namespace plakio {

class FolderAlbum final : public PhotoAlbum {
  public:
    // Reports on `queue`, as an album's completion comes later than the call.
    FolderAlbum(std::filesystem::path directory, MainQueue& queue, std::string baseName = "Plakio");

    std::filesystem::path directory() const override { return directory_; }
    void writeImage(Bytes png, std::function<void(const AlbumResult&)> done) override;

    // The write itself, without the queue.
    AlbumResult write(const Bytes& png) const;

    // Names tried before giving up: a folder this full is a fault, not a place to keep looking.
    static constexpr int kMaxAttempts = 100000;

  private:
    std::filesystem::path directory_;
    MainQueue& queue_;
    std::string baseName_;
};

} // namespace plakio
