#pragma once
// Which image each layer's PNG in the project folder holds, as the last save wrote it or the last load
// read it. A save links the file of a layer whose image has not changed since into the new folder
// instead of encoding it again, so saving after moving a layer writes only what changed. A file is
// trusted only while it is the very file remembered (same stamp), and an image only while it is the
// very image remembered: images are never changed in place, so the same image is the same pixels.
#include "platform/files.h"
#include "platform/picture/image.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace plakio::storage {

class SavedLayerFiles {
public:
    // What a save or a load found, to be taken as a whole once it has succeeded.
    class Record {
    public:
        explicit Record(std::filesystem::path folder) : folder_(std::move(folder)) {}
        void add(const std::string& fileName, const ImageRef& image, const FileStamp& stamp) {
            entries_[fileName] = {image, stamp};
        }

    private:
        friend class SavedLayerFiles;
        struct Entry {
            std::weak_ptr<const Image> image;
            FileStamp stamp;
        };
        std::filesystem::path folder_;
        std::map<std::string, Entry> entries_;
    };

    // Forgets what was known and takes what a save or load of the folder found.
    void take(Record record) { known_ = std::move(record); }
    void forget() { known_ = Record({}); }

    // Whether `fileName` in `folder` is still the file that holds `image`.
    bool holds(const std::filesystem::path& folder, const std::string& fileName, const ImageRef& image) const;

private:
    Record known_{{}};
};

} // namespace plakio::storage
