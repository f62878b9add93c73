/*
 * Turns a saved project or the editor's current canvas into a `relayout::FormatsSheet` and mirrors
 * its entries into QML maps with preview images. `show` installs a sheet and points its `changed`
 * callback at `refreshEntries`. Each refresh rebuilds the whole list but draws a preview only for
 * sizes missing from `previewKeys_`. Preview keys start with `generation_`, so an earlier sheet's
 * images never stand in for the current one's, and `close` removes only the current generation's
 * images. While a sheet is open, both open calls refuse.
 */
#include "formats/formats_bridge.h"

#include "editor/editor_bridge.h"
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/qt_renderer.h"
#include "platform/qt/qt_text_measurer.h"
#include "relayout/canvas_copy.h"
#include "storage/project_store.h"

#include <QQmlEngine>

#include <algorithm>
#include <cmath>

namespace plakio::ui {

namespace {

// The previews' longer side in pixels: sharp in the sheet on a screen of scale 2.
constexpr int kPreviewSide = 480;

} // namespace

FormatsBridge::FormatsBridge(FormatsBridgeServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)), codec_(std::make_unique<qt::QtImageCodec>()),
      renderer_(std::make_unique<qt::QtRenderer>()), measurer_(std::make_unique<qt::QtTextMeasurer>()) {
    // The bundle is copied into a lookup only when one was given; otherwise `designServices`
    // passes a null resource pointer.
    if (s_.resources) resources_.emplace(*s_.resources);
}

FormatsBridge::~FormatsBridge() = default;

void FormatsBridge::installImages(QQmlEngine& engine) {
    engine.addImageProvider(QStringLiteral("formats"), new KeyedImageProvider(previews_));
}

relayout::DesignServices FormatsBridge::designServices() const {
    return {*codec_, *renderer_, *measurer_, resources_ ? &*resources_ : nullptr};
}

QString FormatsBridge::designTitle() const {
    if (!sheet_ || !sheet_->design().drawingTitle) return {};
    return QString::fromStdString(*sheet_->design().drawingTitle);
}

bool FormatsBridge::canCreate() const {
    return sheet_ && !sheet_->isCreating() && sheet_->checkedCount() > 0;
}

bool FormatsBridge::isBusy() const {
    return sheet_ && sheet_->isCreating();
}

bool FormatsBridge::openProject(const QString& identifier) {
    if (sheet_) return false;
    const storage::ProjectStore store(s_.documents);
    const auto folder = store.photoDirectory(identifier.toStdString());
    // This default cause covers a missing project folder; `loadDesign` receives `why` so that a
    // failed read can name its own cause.
    std::string why = "The project could not be found.";
    std::optional<relayout::LoadedDesign> design;
    if (folder) design = relayout::loadDesign(*folder, designServices(), false, &why);
    if (!design) {
        AlertRequest alert;
        alert.title = relayout::kCreateErrorTitle;
        alert.message = why;
        alert.style = AlertStyle::Error;
        alert.actions.push_back({relayout::kErrorButton, AlertActionStyle::Cancel, {}});
        s_.alerts.show(std::move(alert));
        return false;
    }
    show(std::make_unique<relayout::FormatsSheet>(
        relayout::FormatsSheetServices{s_.queue, s_.alerts, s_.progress, designServices(), s_.documents},
        std::move(design->canvas), design->scale, design->pixels));
    return true;
}

bool FormatsBridge::openEditor(EditorBridge* editor) {
    if (sheet_ || !editor || !editor->controller() || !editor->loaded()) return false;
    const editor::ProjectEditor& project = *editor->controller();
    // Negative sizes clamp to 0 before the unsigned cast, and a zero side on either axis refuses
    // to open the sheet.
    const relayout::PixelSize pixels{static_cast<std::uint64_t>(std::max(0, editor->projectWidth())),
                                     static_cast<std::uint64_t>(std::max(0, editor->projectHeight()))};
    if (pixels.width == 0 || pixels.height == 0) return false;
    show(std::make_unique<relayout::FormatsSheet>(
        relayout::FormatsSheetServices{s_.queue, s_.alerts, s_.progress, designServices(), s_.documents},
        relayout::copyOf(project.canvas()), project.screenScale(), pixels));
    return true;
}

void FormatsBridge::show(std::unique_ptr<relayout::FormatsSheet> sheet) {
    sheet_ = std::move(sheet);
    sheet_->changed = [this] { refreshEntries(); };
    // Each new sheet gets a new generation, so a cached preview of the same size from an earlier
    // sheet is never reused.
    ++generation_;
    previewKeys_.clear();
    refreshEntries();
    emit openChanged();
}

void FormatsBridge::refreshEntries() {
    entries_.clear();
    if (sheet_) {
        const auto& entries = sheet_->entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const relayout::SheetEntry& entry = entries[i];
            auto known = std::find_if(previewKeys_.begin(), previewKeys_.end(),
                                      [&](const auto& p) { return p.first == entry.size; });
            if (known == previewKeys_.end()) {
                // Drawn once per size, as the new project's "flat.png" would show it, at a preview's size.
                relayout::RelaidCanvas relaid = sheet_->relaid(i);
                const double w = static_cast<double>(entry.size.width),
                             h = static_cast<double>(entry.size.height);
                // The longer side is scaled to 480. A 1200 x 628 size gives k = 0.4 and a 480 x
                // 251 preview; the max(1, …) keeps a very thin size at least one pixel wide.
                const double k = kPreviewSide / std::max(w, h);
                const int pw = std::max(1, static_cast<int>(std::lround(w * k)));
                const int ph = std::max(1, static_cast<int>(std::lround(h * k)));
                const Image picture =
                    relaid.canvas.render(*renderer_, sheet_->scale(), std::make_pair(pw, ph));
                const QString key =
                    QStringLiteral("%1-%2x%3").arg(generation_).arg(entry.size.width).arg(entry.size.height);
                previews_->put(key, qt::toQImage(picture));
                // Remembering the key means a check-box toggle, which refreshes every entry, finds
                // this size and reuses its image.
                known = previewKeys_.insert(previewKeys_.end(), {entry.size, key});
            }
            QVariantMap map;
            map[QStringLiteral("name")] = QString::fromStdString(entry.name);
            map[QStringLiteral("size")] = QString::fromStdString(entry.sizeText);
            map[QStringLiteral("checked")] = entry.checked;
            map[QStringLiteral("preview")] = QStringLiteral("image://formats/") + known->second;
            // The floor of 1 keeps a zero height from dividing by zero.
            map[QStringLiteral("aspect")] =
                static_cast<double>(entry.size.width) /
                static_cast<double>(std::max<std::uint64_t>(1, entry.size.height));
            entries_.push_back(map);
        }
    }
    emit entriesChanged();
}

void FormatsBridge::toggle(int index) {
    if (sheet_ && index >= 0) sheet_->toggle(static_cast<std::size_t>(index));
}

void FormatsBridge::addCustomSize() {
    if (sheet_) sheet_->showCustomSizeDialog();
}

void FormatsBridge::create() {
    if (!canCreate()) return;
    // The callback emits `busyChanged` because `isBusy` reads the sheet's creating state. If no
    // project was made, the sheet stays open and only the list is refreshed; otherwise the sheet
    // closes and `created` reports the count.
    sheet_->create([this](std::vector<std::filesystem::path> made) {
        emit busyChanged();
        const int count = static_cast<int>(made.size());
        if (count > 0) {
            close();
            emit created(count);
        } else {
            emit entriesChanged();
        }
    });
    // Emitted right after starting, so QML sees busy and `canCreate` turn while the sheet creates.
    emit busyChanged();
    emit entriesChanged();
}

void FormatsBridge::close() {
    // While the sheet is creating, closing does nothing.
    if (!sheet_ || sheet_->isCreating()) return;
    // Let go on the next turn: this may be called from the sheet's own answer.
    s_.queue.post([leaving = std::shared_ptr<relayout::FormatsSheet>(std::move(sheet_))] {});
    // Only this sheet's previews are removed: their keys begin with the generation and a dash,
    // such as "3-".
    previews_->removePrefix(QStringLiteral("%1-").arg(generation_));
    previewKeys_.clear();
    entries_.clear();
    emit openChanged();
    emit entriesChanged();
}

} // namespace plakio::ui
