/*
 * Behaviour of the recording fakes for alerts, trash and the photo album. Each records what it was
 * asked and answers success or the refusal text the test set.
 */
#include "platform/testing/fakes.h"

namespace plakio::testing {

bool RecordingAlerts::press(const std::string& title, const std::vector<std::string>& fieldTexts) {
    // Only the most recent alert can be answered; earlier ones stay in `shown` but are never
    // searched.
    if (shown.empty()) return false;
    for (const auto& action : shown.back().actions)
        if (action.title == title) {
            // A matching button without a handler still counts as pressed.
            if (action.handler) action.handler(fieldTexts);
            return true;
        }
    return false;
}

} // namespace plakio::testing

namespace plakio::testing {

TrashResult RecordingTrash::moveToTrash(const std::filesystem::path& path) {
    // A set refusal wins before anything on disk is touched, and nothing is recorded.
    if (!refusal.empty()) return {false, refusal};
    if (!trashDirectory.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(trashDirectory, ec);
        // The item keeps its file name inside the trash folder; only a successful move is added to
        // `trashed`.
        std::filesystem::rename(path, trashDirectory / path.filename(), ec);
        if (ec) return {false, ec.message()};
    }
    trashed.push_back(path);
    return {true, {}};
}

TrashResult RecordingTrash::deletePermanently(const std::filesystem::path& path) {
    if (!deleteRefusal.empty()) return {false, deleteRefusal};
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    if (ec) return {false, ec.message()};
    deleted.push_back(path);
    return {true, {}};
}

} // namespace plakio::testing

namespace plakio::testing {

void RecordingAlbum::writeImage(Bytes png, std::function<void(const AlbumResult&)> done) {
    AlbumResult result;
    if (refusal.empty()) {
        written.push_back(std::move(png));
        // Files are numbered by how many were written: the third accepted picture is "Plakio
        // 3.png". Refused writes don't advance the count.
        result.file = folder / ("Plakio " + std::to_string(written.size()) + ".png");
    } else {
        result.error = refusal;
    }
    auto run = [done = std::move(done), result] {
        if (done) done(result);
    };
    if (holdAnswers)
        held.push_back(std::move(run));
    else
        run();
}

void RecordingAlbum::answer() {
    // Answers queued while these run go into the emptied `held` and wait for the next call.
    auto pending = std::move(held);
    held.clear();
    for (auto& run : pending) run();
}

} // namespace plakio::testing
