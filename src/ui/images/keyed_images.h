#pragma once
// Pictures by key for QML's "image://NAME/KEY" addresses: written on the main thread, read by the image
// provider on QML's loader threads. The catalogue's previews and the layers panel's previews both use it.
#include <QHash>
#include <QImage>
#include <QQuickImageProvider>
#include <QString>

#include <memory>
#include <mutex>

namespace plakio::ui {

class KeyedImageStore {
  public:
    void put(const QString& key, QImage image);
    QImage get(const QString& key) const;
    bool contains(const QString& key) const;
    // Drops every key that starts with `prefix` (a catalogue or a panel closed, or its previews were drawn
    // again).
    void removePrefix(const QString& prefix);

  private:
    mutable std::mutex mutex_;
    QHash<QString, QImage> images_;
};

// Serves a store's pictures, scaled to the size asked for; a key without a picture gives an empty one.
class KeyedImageProvider final : public QQuickImageProvider {
  public:
    explicit KeyedImageProvider(std::shared_ptr<KeyedImageStore> store)
        : QQuickImageProvider(QQuickImageProvider::Image), store_(std::move(store)) {}

    QImage requestImage(const QString& id, QSize* size, const QSize& requested) override;

  private:
    std::shared_ptr<KeyedImageStore> store_;
};

} // namespace plakio::ui
