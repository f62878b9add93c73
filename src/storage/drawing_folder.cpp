/*
 * Saves a canvas into a project folder and loads one back. A save has writeLayers put every file
 * into a transaction's staging folder, and only commits once all of them are written. writeLayers
 * encodes changed layer PNGs on a work pool. Meanwhile it writes the state, label, scale, artwork
 * and title files and draws the flat copy, and it hard-links unchanged PNGs from the live project.
 * A load first reads and decodes every layer into DecodedLayer entries and converts their geometry
 * to the screen scale, and only then replaces the canvas's layers, views and labels. The canvas's
 * SavedLayerFiles record, renewed after each commit and each load, tells the next save which
 * pictures it may link.
 */
#include "storage/drawing_folder.h"

#include "platform/content_limits.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/picture/codecs/work_pool.h"
#include "storage/artwork_record.h"
#include "storage/project_reader.h"
#include "storage/project_store.h"
#include "storage/save_transaction.h"

#include <cmath>
#include <future>
#include <set>
#include <utility>

#include <unistd.h>

namespace plakio::storage {

namespace fs = std::filesystem;

namespace {

// The reason the system gave for the last write that failed, for the message that names the file.
thread_local int lastWriteError = 0;

// The system's error code is kept in the thread-local lastWriteError, so that writeFailure can add
// the reason to the message.
bool writeFile(const fs::path& path, const Bytes& bytes) {
    saveStep("file");
    lastWriteError = writeWholeFile(path, bytes.data(), bytes.size());
    return lastWriteError == 0;
}

// "Could not write X: No space left on device." when the system said why.
StorageStatus writeFailure(const std::string& what) {
    // The exchange clears the code, so a later failure without a system reason does not reuse a
    // stale one. With a code of 0, the message is just "Could not write X.".
    const int error = std::exchange(lastWriteError, 0);
    return StorageStatus::failure("Could not write " + what + (error ? ": " + systemReason(error) : "") + ".");
}

std::string quoteName(const std::string& name) { return "\"" + name + "\""; }

} // namespace

StorageStatus DrawingFolder::saveDrawingToDirectory(const fs::path& folder, DrawingCanvas& canvas,
                                                    bool saveFlatCopy) {
    // The documents directory holds "drawings", which holds the folder.
    const fs::path documents = folder.parent_path().parent_path();
    SaveTransaction transaction(documents, folder);
    std::string error;
    if (!transaction.begin(&error)) return StorageStatus::failure(error);
    const fs::path& staging = transaction.stagingFolder();

    // The record is keyed to the live folder, not the staging one, because that is where the files
    // will be once the commit succeeds.
    SavedLayerFiles::Record record(folder);
    const std::function<Image()> drawFlat = [&] { return renderFlatImage(canvas); };
    if (auto status = writeLayers(staging, canvas, &folder, &record, true, saveFlatCopy ? drawFlat : nullptr);
        !status)
        return status;
    if (!transaction.commit(&error)) return StorageStatus::failure(error);
    // The record is taken only after a successful commit. After a failed save, the canvas still
    // describes the files that remain in place.
    canvas.savedLayerFiles().take(std::move(record));
    return StorageStatus::success();
}

StorageStatus DrawingFolder::saveDrawingLayers(const fs::path& folder, const DrawingCanvas& canvas) {
    // Nothing to link from: every layer file is written here.
    return writeLayers(folder, canvas, nullptr, nullptr, false, nullptr);
}

namespace {

// A layer's PNG on its way: encoded on the pool, or linked from the project folder unchanged.
struct LayerImageFile {
    std::string name;
    ImageRef image;
    std::future<std::optional<Bytes>> encoded;
    bool linked = false;
};

// A hard link shares the file's contents. When it fails, for example across file systems, the
// caller encodes the picture instead.
bool linkUnchanged(const fs::path& from, const fs::path& to) {
    saveStep("link");
    return ::link(from.c_str(), to.c_str()) == 0;
}

} // namespace

StorageStatus DrawingFolder::writeLayers(const fs::path& folder, const DrawingCanvas& canvas,
                                         const fs::path* project, SavedLayerFiles::Record* record, bool withTitle,
                                         const std::function<Image()>& drawFlat) {
    // Every identifier is checked before anything is written, because identifiers become file
    // names. This also stops null layers, so the loops below can dereference every layer.
    for (const auto& layer : canvas.layers)
        if (!layer || !isUsableLayerIdentifier(layer->layerID))
            return StorageStatus::failure("A layer has no usable identifier; nothing was saved.");
    if (!writeFile(folder / kLayersFileName, archiveLayerList(canvas.layers)))
        return writeFailure("\"layers.txt\"");

    // The layers' pictures are encoded side by side on the pool while the small files are written and the
    // flat copy is drawn; a picture unchanged since the last save or load is linked, not encoded again.
    std::optional<codecs::WorkPool> pool;
    std::vector<LayerImageFile> images;
    const std::vector<LayerRef> layers = canvas.layers;
    for (const auto& layer : layers) {
        const auto imageView = layer->imageView.lock();
        // A layer with no image view or no image gets no PNG, but it still gets its state file
        // below.
        if (!imageView || !imageView->image()) continue;
        LayerImageFile file{imageFileName(layer->layerID), imageView->image(), {}, false};
        // A picture is linked only when the project's file is recorded as holding this very image.
        // If the link fails, the picture is encoded.
        if (project && canvas.savedLayerFiles().holds(*project, file.name, file.image))
            file.linked = linkUnchanged(*project / file.name, folder / file.name);
        if (!file.linked) {
            // The pool is created only when at least one picture has to be encoded.
            if (!pool) pool.emplace();
            // The task holds its own reference to the image, so the picture stays alive while it
            // is being encoded.
            file.encoded = pool->submit([this, image = file.image] { return s_.codec.encodePng(*image); });
        }
        images.push_back(std::move(file));
    }
    // Whatever happens below, nothing still running may outlive this call.
    struct Drain {
        std::vector<LayerImageFile>& images;
        ~Drain() {
            for (auto& f : images)
                if (f.encoded.valid()) f.encoded.wait();
        }
    } drain{images};

    // A label that two layers point to is written only for the front-most of them.
    std::set<const TextStickerView*> claimed;
    for (const auto& layer : layers) {
        const auto imageView = layer->imageView.lock();
        // The state file is named by the bare identifier, and it is written for every layer, even
        // one without an image view.
        if (!writeImageStateView(imageView.get(), folder / layer->layerID, canvas))
            return writeFailure("the state of layer " + quoteName(layer->layerID));
        // Each label is written once, for its own layer, whatever the layers' centres (two labels left
        // where they were added share a centre).
        const auto label = layer->label.lock();
        if (!label || claimed.contains(label.get())) continue;
        const TextStickerView* match = label.get();
        claimed.insert(match);
        if (!writeLabelStateView(*match, folder / labelFileName(layer->layerID)))
            return writeFailure("the text of layer " + quoteName(layer->layerID));
    }
    // Other readers ignore it; ours convert the points above from this scale when the screen differs.
    const std::string scale = scaleRecordText(s_.screenScale);
    if (!writeFile(folder / kScaleFileName, Bytes(scale.begin(), scale.end())))
        return writeFailure("\"" + std::string(kScaleFileName) + "\"");
    // Other readers ignore it too; without any artwork named there is no file at all.
    if (const std::string artwork = artworkRecordText(layers); !artwork.empty())
        if (!writeFile(folder / kArtworkRecordFileName, Bytes(artwork.begin(), artwork.end())))
            return writeFailure("\"" + std::string(kArtworkRecordFileName) + "\"");
    if (withTitle && !saveDrawingTitle(folder, canvas))
        return writeFailure("\"title.txt\"");
    // The flat copy is drawn on this thread while the encodes are still running on the pool.
    const Image flat = drawFlat ? drawFlat() : Image{};

    for (LayerImageFile& file : images) {
        if (!file.linked) {
            // get() waits for the encode. An encoder that gives nothing counts as a failed write.
            // The message drops the file name's last four characters.
            const std::optional<Bytes> png = file.encoded.get();
            if (!png || !writeFile(folder / file.name, *png))
                return writeFailure("the image of layer " + quoteName(file.name.substr(0, file.name.size() - 4)));
        }
        // Both written and linked files are stamped. A file whose stamp cannot be read is left out
        // of the record, so the next save encodes it again.
        if (record)
            if (const auto stamp = stampOfFileInFolder(folder, file.name)) record->add(file.name, file.image, *stamp);
    }
    if (drawFlat) {
        // The flat copy is encoded here on the caller's thread, after every layer file has been
        // written.
        const auto png = s_.codec.encodePng(flat);
        if (!png || !writeFile(folder / kFlatFileName, *png)) return writeFailure("\"flat.png\"");
    }
    return StorageStatus::success();
}

bool DrawingFolder::writeImageStateView(const View* imageView, const fs::path& file, const DrawingCanvas& canvas) {
    ImageState state = ImageState::fromView(imageView);
    // Every layer's state carries the canvas colour. A load takes the colour only from the first
    // state it applies (see setupImageViewForLayer).
    state.recordCanvasColor(canvas.canvasColor(), canvas.userDidChangeBackgroundColor);
    return writeFile(file, archiveStateDictionary(state.entries()));
}

bool DrawingFolder::writeLabelStateView(const TextStickerView& label, const fs::path& file) {
    return writeFile(file, archiveStateDictionary(LabelState::fromView(label).entries()));
}

bool DrawingFolder::saveDrawingTitle(const fs::path& folder, const DrawingCanvas& canvas) {
    // When there is no title, no file is written and the step counts as a success.
    if (!canvas.drawingTitle) return true;
    const std::string& title = *canvas.drawingTitle;
    return writeFile(folder / kTitleFileName, Bytes(title.begin(), title.end()));
}

RenderOptions DrawingFolder::flatRenderOptions(DrawingCanvas& canvas) const {
    return canvas.renderOptions(s_.screenScale);
}

Image DrawingFolder::renderFlatImage(DrawingCanvas& canvas) const {
    return canvas.render(s_.renderer, s_.screenScale);
}

bool DrawingFolder::saveFlatDrawing(const fs::path& file, DrawingCanvas& canvas) {
    const Image flat = renderFlatImage(canvas);
    auto png = s_.codec.encodePng(flat);
    return png && writeFile(file, *png);
}

void DrawingFolder::setupLayerVisibility(KVDrawingLayer& layer) {
    auto view = layer.imageView.lock();
    if (!view) return;
    view->setHidden(!layer.visible);
    // Transparency is a percentage, so 25 gives an alpha of 0.75.
    view->setAlpha(1.0 - layer.transparency / 100.0);
}

void DrawingFolder::setupImageViewForLayer(const LayerRef& layer, DrawingCanvas& canvas,
                                           const std::optional<ImageState>& state) {
    // The new view fills the container and goes on top of it. This is why a load adds layers
    // back-most first.
    auto view = std::make_shared<ImageView>(canvas.layersView->bounds());
    canvas.layersView->addSubview(view);
    layer->imageView = view;
    if (!state) return;
    view->setBounds(state->bounds);
    view->setCenter(state->center);
    view->setTransform(state->transform);
    plakioLog("koi %f %f", view->frame().size.width, view->frame().size.height);
    // Once setUpBackgroundColor is set, later calls leave the colour alone. During a load, layers
    // arrive back-most first, so the back-most layer that has a state decides the colour.
    if (!canvas.setUpBackgroundColor) {
        if (state->layerBackgroundColor) {
            canvas.setCanvasColor(colorFromHex(*state->layerBackgroundColor, 1));
            canvas.userDidChangeBackgroundColor = true;
        } else {
            canvas.setCanvasColor(Color::defaultWhite());
        }
        canvas.setUpBackgroundColor = true;
    }
}

namespace {

// Everything a load needs, read and decoded before the canvas is touched.
struct DecodedLayer {
    LayerRef layer;
    std::optional<ImageState> imageState;
    ImageRef image;
    LazyPictureRef lazyPicture;
    std::optional<LabelState> label;
    std::optional<FileStamp> imageFile; // the file the image holds all of
};

// Brings the decoded layout from the scale the folder was saved at to the screen's; returns that scale.
SavedScale convertLayoutToScreen(const fs::path& folder, std::vector<DecodedLayer>& decoded,
                                 const DrawingCanvas& canvas, const FormatServices& services) {
    SavedScale saved;
    // A given folderScale is taken as recorded, and the folder's own record is not consulted.
    if (services.folderScale) {
        saved = {*services.folderScale, SavedScale::Source::Recorded};
    } else {
        // The states are gathered back to front for savedScaleFrom.
        std::vector<ImageState> backToFront;
        for (auto it = decoded.rbegin(); it != decoded.rend(); ++it)
            if (it->imageState) backToFront.push_back(*it->imageState);
        const Size points = canvas.layersView->bounds().size;
        std::optional<Size> pixels;
        // The pixel size is passed only when the container has a positive size. For example,
        // 600x314 points at a screen scale of 2 give 1200x628 pixels.
        if (points.width > 0 && points.height > 0) pixels = points.scaledBy(services.screenScale);
        saved = savedScaleFrom(readRecordedScale(folder), pixels, backToFront);
    }
    // Points saved at scale 2 are twice the points of a scale-1 screen.
    const double factor = saved.scale / services.screenScale;
    // A factor within 1e-9 of 1, a NaN or an infinite factor leaves the layout as it is.
    if (!(std::abs(factor - 1) > 1e-9) || !std::isfinite(factor)) return saved;
    plakioLog("Layout converted from scale %g to %g", saved.scale, services.screenScale);
    for (DecodedLayer& d : decoded) {
        if (d.imageState) d.imageState->rescale(factor);
        if (d.label) d.label->rescale(factor);
    }
    return saved;
}

} // namespace

StorageStatus DrawingFolder::loadDrawingLayers(const fs::path& folder, DrawingCanvas& canvas,
                                               std::function<void()> updateLayerTapGestures) {
    const fs::path layersFile = folder / kLayersFileName;
    plakioLog("%s", layersFile.c_str());
    std::string error;
    auto records = readLayerList(folder, &error);
    if (!records) return StorageStatus::failure(error);

    std::vector<DecodedLayer> decoded;
    decoded.reserve(records->size());
    // One budget variable is handed to every layer's picture read.
    std::int64_t pixelBudget = limits::kMaxProjectImagePixels;
    for (const auto& layer : *records) {
        DecodedLayer d{layer, std::nullopt, nullptr, nullptr, std::nullopt, std::nullopt};
        bool present = false;
        // A missing state file is allowed. A file that exists but cannot be decoded fails the
        // whole load before the canvas is touched.
        auto imageState = readStateFile(folder, layer->layerID, &present, &error);
        if (present && !imageState) return StorageStatus::failure(error);
        if (imageState) d.imageState = ImageState::fromDictionary(*imageState);

        // A lazy picture is tried only when the service asks for one. If none is opened, the layer
        // falls back to decoding the whole image.
        if (s_.picturesDecodedAsDrawn) d.lazyPicture = openLazyLayerPicture(folder, layer->layerID, pixelBudget);
        if (!d.lazyPicture) {
            auto image =
                readLayerImage(folder, layer->layerID, s_.codec, pixelBudget, &present, &error, &d.imageFile);
            if (present && !image) return StorageStatus::failure(error);
            if (image) d.image = std::make_shared<const Image>(std::move(*image));
        }

        auto labelState = readStateFile(folder, labelFileName(layer->layerID), &present, &error);
        if (present && !labelState) return StorageStatus::failure(error);
        if (labelState) d.label = LabelState::fromDictionary(*labelState);
        decoded.push_back(std::move(d));
    }

    // The conversion reads only the container's size, so the canvas is still untouched at this
    // point.
    loadedFolderScale_ = convertLayoutToScreen(folder, decoded, canvas, s_);
    // A damaged record loses only what it names: the layers are whole without it.
    const auto artwork = readArtworkRecord(folder);
    for (const auto& layer : *records)
        if (const auto it = artwork.find(layer->layerID); it != artwork.end())
            layer->artworkName = it->second;

    // Apply, back-most layer first.
    SavedLayerFiles::Record files(folder);
    // Only fully decoded images that have a stamp are recorded. Lazy pictures never are, so the
    // next save encodes them.
    for (const DecodedLayer& d : decoded)
        if (d.image && d.imageFile) files.add(imageFileName(d.layer->layerID), d.image, *d.imageFile);
    canvas.savedLayerFiles().take(std::move(files));
    canvas.layers = std::move(*records);
    // From here on the canvas is replaced, and no step below can fail.
    canvas.layersView->removeAllSubviews();
    canvas.labels.clear();
    // Going in reverse adds the back-most layer first, so each view lands above the layers behind
    // it.
    for (auto it = decoded.rbegin(); it != decoded.rend(); ++it) {
        setupImageViewForLayer(it->layer, canvas, it->imageState);
        setupLayerVisibility(*it->layer);
        auto imageView = it->layer->imageView.lock();
        if (it->lazyPicture)
            imageView->setLazyPicture(it->lazyPicture);
        else
            imageView->setImage(it->image);
        if (!it->label) continue;
        // The label's width is the container's width divided by the screen scale.
        const double width = canvas.layersView->frame().size.width / s_.screenScale;
        auto sticker = it->label->makeView(width);
        it->layer->label = sticker;
        sticker->setHidden(!it->layer->visible);
        // Inserting at the front leaves canvas.labels front-most first, in the same order as the
        // layers.
        canvas.labels.insert(canvas.labels.begin(), sticker);
        canvas.layersView->addSubview(sticker);
        if (it->layer == canvas.layers.front()) {
            // The front-most layer's view takes the label's geometry a moment later, once it has settled.
            const AffineTransform storedTransform = it->label->viewTransform;
            std::weak_ptr<ImageView> weakView = imageView;
            std::weak_ptr<TextStickerView> weakLabel = sticker;
            // The task holds only weak references, so it does nothing if the view or the label is
            // gone within that second.
            s_.queue.after(1.0, [weakView, weakLabel, storedTransform] {
                auto view = weakView.lock();
                auto label = weakLabel.lock();
                if (!view || !label) return;
                view->setBounds(label->label().bounds());
                view->setCenter(label->center());
                view->setTransform(storedTransform);
            });
        }
    }
    // Early returns skip this line, so the gesture update is scheduled only after a successful
    // load.
    if (updateLayerTapGestures) s_.queue.after(2.0, std::move(updateLayerTapGestures));
    return StorageStatus::success();
}

void DrawingFolder::loadDrawingTitle(const fs::path& folder, DrawingCanvas& canvas) {
    canvas.drawingTitle = readTitle(folder);
}

} // namespace plakio::storage
