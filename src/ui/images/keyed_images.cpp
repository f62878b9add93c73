/*
 * Stores pictures by key behind one mutex, so the main thread can put and drop them while QML's
 * loader threads read them. The provider looks up the requested key and scales what it finds.
 */
#include "images/keyed_images.h"

namespace plakio::ui {

void KeyedImageStore::put(const QString& key, QImage image) {
    std::lock_guard lock(mutex_);
    images_.insert(key, std::move(image));
}

QImage KeyedImageStore::get(const QString& key) const {
    std::lock_guard lock(mutex_);
    return images_.value(key);
}

bool KeyedImageStore::contains(const QString& key) const {
    std::lock_guard lock(mutex_);
    return images_.contains(key);
}

void KeyedImageStore::removePrefix(const QString& prefix) {
    std::lock_guard lock(mutex_);
    for (auto it = images_.begin(); it != images_.end();) {
        if (it.key().startsWith(prefix))
            it = images_.erase(it);
        else
            ++it;
    }
}

// An unknown key gives a null picture, since QHash::value returns a default QImage. The size
// reported is the stored one, taken before scaling.
QImage KeyedImageProvider::requestImage(const QString& id, QSize* size, const QSize& requested) {
    QImage image = store_->get(id);
    if (size) *size = image.size();
    // Scales only when the request is valid, non-empty and different from the stored size, keeping
    // the aspect ratio: a 200x100 picture asked for at 50x50 comes back 50x25.
    if (!image.isNull() && requested.isValid() && !requested.isEmpty() && requested != image.size())
        image = image.scaled(requested, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace plakio::ui
