/*
 * Builds one editor with its text tool and tour, adds the content steps and a lazily made export
 * flow, and sends keys, clipboard, drops and menu hooks to them. The constructor makes the editor
 * first, hands it to the text tool and the tour, then fills the editor's hooks; the destructor
 * empties those hooks before the parts they reach are destroyed. Keys go through keySituation and
 * keyEffect before pressKey acts, so one rule decides every shortcut. A picture given before the
 * content steps exist waits in waitingPicture_ until startContent imports it.
 */
#include "session/editor_session.h"

#include "session/editor_wiring.h"

#include "content/content_catalogue.h"
#include "editor/canvas_background.h"
#include "editor/editor_teardown.h"
#include "editor/layer_clipboard.h"
#include "editor/layers_panel.h"
#include "editor/save_menu.h"
#include "platform/content_limits.h"

#include <algorithm>
#include <utility>

namespace plakio::session {

EditorSession::EditorSession(SessionServices services, editor::ProjectEditorDelegate& delegate,
                             SessionScreen& screen)
    : services_(std::move(services)), delegate_(delegate), screen_(screen) {
    editor_ = std::make_unique<editor::ProjectEditor>(services_.editor);
    editor_->setDelegate(&delegate_);
    text_ = std::make_unique<text::TextTool>(*editor_, services_.text);
    // The tour's hooks let it hold the editor's layer gestures, read the layout from tourLayout
    // and tell the screen it changed; they capture this, so the tour has to be destroyed before
    // the editor.
    tour_ = std::make_unique<tips::GuidedTour>(
        tips::TourServices{services_.tourQueue, services_.tourAnimator, services_.editor.device},
        tips::TourHooks{[this](bool held) { editor_->holdLayerGestures(held); }, [this] { return tourLayout(); },
                        [this] { screen_.tourDidChange(); }});
    // Connected only after the text tool exists, since connectTextTool binds to it.
    connectEditorHooks();
}

EditorSession::~EditorSession() {
    // The tour gives the editor's gestures back and takes its timers with it; an export still writing
    // keeps its own codec and renderer; the content steps put their catalogue and picker away while
    // the editor's views are still there; the editor goes last.
    tour_->skip();
    tour_.reset();
    export_.reset();
    stopContent();
    // Emptied before text_ and editor_ go, so no slot still set can reach a destroyed part.
    disconnectAllHooks();
    text_.reset();
    editor_->setDelegate(nullptr);
    editor_.reset();
}

void EditorSession::connectEditorHooks() {
    connectTextTool(*editor_, *text_);
    editor::EditorHooks& hooks = editor_->hooks();
    // Share takes the same path as the Export key; the screen hears of it only when a flow could
    // be made.
    hooks.showShareBubbles = [this] {
        if (openExportChooser()) screen_.exportChooserDidOpen();
    };
    hooks.showAllFormats = [this] { screen_.allFormatsRequested(); };
    hooks.showAnimatedInfoGuide = [this] {
        tour_->showAnimatedInfoGuide();
        screen_.tourDidChange();
    };
    // The save menu's Print and Email deliver the same picture as the chooser.
    editor::SaveMenuHooks& menu = editor_->saveMenu().hooks();
    menu.print = [this] {
        if (exporting::ExportFlow* flow = makeExportFlow()) flow->print();
    };
    // Mail does nothing when there is no flow or the flow offers no share targets.
    menu.mail = [this] {
        exporting::ExportFlow* flow = makeExportFlow();
        if (flow && flow->shareTargets()) flow->shareTargets()->mail();
    };
}

void EditorSession::disconnectAllHooks() {
    // Assigning empty hook sets clears every slot at once, including those that connectTextTool
    // and connectContent filled.
    editor_->hooks() = {};
    editor_->saveMenu().hooks() = {};
}

void EditorSession::startContent(content::ContentServices services) {
    // A second call while the steps already run changes nothing, and its services are dropped.
    if (content_) return;
    content_ = std::make_unique<content::ContentPlacement>(*editor_, services);
    connectContent(*editor_, *content_);
    useSaveStepForSaveMenu(*editor_, *content_);
    content_->resumeOnLoadedEditor();
    // After the step's catalogue: the picture goes into the empty layer the wallpapers' step offers.
    if (waitingPicture_) content_->importPhoto(*std::exchange(waitingPicture_, std::nullopt));
}

// Without content steps the picture is only stored and true is returned, so whether it is a
// picture is learned only when startContent imports it; a second call before then replaces the
// first picture.
bool EditorSession::importPicture(Bytes picture) {
    if (!content_) {
        waitingPicture_ = std::move(picture);
        return true;
    }
    return content_->importPhoto(picture);
}

void EditorSession::stopContent() {
    if (!content_) return;
    // The slots are emptied before the steps are destroyed, so the editor keeps none bound to
    // them.
    disconnectContent(*editor_);
    content_.reset();
}

void EditorSession::next() {
    if (content_)
        content_->nextStep();
    else
        editor_->saveAndStay();
}

exporting::ExportFlow* EditorSession::makeExportFlow() {
    // Made once and kept; when no services are given, export_ stays empty and the services are
    // asked for again on the next attempt.
    if (!export_) {
        std::optional<exporting::ExportServices> services =
            services_.exportServices ? services_.exportServices() : std::nullopt;
        if (!services) return nullptr;
        const exporting::PixelSize native{delegate_.projectWidthValue(), delegate_.projectHeightValue()};
        export_ = std::make_unique<exporting::ExportFlow>(
            std::move(*services),
            [this](exporting::PixelSize size) -> std::optional<Image> {
                // Each side is clamped on its own to limits::kMaxCanvasPixels before the cast to
                // int; a null render reaches the flow as nothing.
                Image image = editor_->renderCanvas(
                    static_cast<int>(std::min<std::uint64_t>(size.width, limits::kMaxCanvasPixels)),
                    static_cast<int>(std::min<std::uint64_t>(size.height, limits::kMaxCanvasPixels)));
                if (image.isNull()) return std::nullopt;
                return image;
            },
            native, exporting::titleOrDefault(editor_->drawingTitle()));
    }
    // The project may have been given its title since the flow was made.
    export_->setTitle(exporting::titleOrDefault(editor_->drawingTitle()));
    return export_.get();
}

bool EditorSession::openExportChooser() {
    // Fails before touching the editor when no flow can be made, so the resize frame is hidden
    // only when the chooser really opens.
    if (!makeExportFlow()) return false;
    editor_->hideResizeBorder();
    export_->openChooser();
    return true;
}

KeySituation EditorSession::keySituation(bool pageHasKeys) const {
    KeySituation s;
    s.pageHasKeys = pageHasKeys;
    s.tourRunning = tour_->isRunning();
    s.typing = text_->typingLabel() != nullptr;
    s.layersPanelOpen = editor_->layersPanel() != nullptr;
    s.colorPanelOpen = editor_->canvasBackground().panel() != nullptr;
    s.menuOpen = editor_->isMenuOpen();
    // export_ is null until the chooser first opens, so before then the chooser counts as closed.
    s.exportChooserOpen = export_ && export_->isChooserOpen();
    return s;
}

bool EditorSession::pressKey(EditorKey key, bool pageHasKeys, Point nudgePixels) {
    // Before the editor has loaded no key acts, whatever keyEffect would say.
    if (!editor_->isLoaded()) return false;
    editor::ProjectEditor& editor = *editor_;
    switch (keyEffect(key, keySituation(pageHasKeys))) {
    case KeyEffect::None: return false;
    case KeyEffect::SkipTour: tour_->skip(); break;
    // keyEffect picks the panel effects only when keySituation found that panel non-null just
    // before, so these dereferences rely on that order.
    case KeyEffect::LayersPanelEscape: editor.layersPanel()->escapePressed(); break;
    case KeyEffect::CloseColorPanel: editor.canvasBackground().panel()->closeButtonPressed(); break;
    case KeyEffect::CloseMenu: editor.setMenuExpanding(false); break;
    case KeyEffect::DeleteSelectedRow: editor.layersPanel()->deleteSelectedRow(); break;
    case KeyEffect::DeleteLayer:
        // As the frame's button: only while the frame offers it.
        if (editor.layers().empty() || !editor.isDeleteButtonAvailable()) return false;
        editor.resizeDeleteButtonPressed();
        break;
    case KeyEffect::Save: editor.saveAndStay(); break;
    case KeyEffect::Undo: editor.undo(); break;
    case KeyEffect::Redo: editor.redo(); break;
    case KeyEffect::ToggleLayersPanel:
        // The layers key closes an open panel as its Done button does, and opens the panel
        // otherwise.
        if (editor::LayersPanel* panel = editor.layersPanel())
            panel->doneTapped();
        else
            editor.openLayersPanel();
        break;
    case KeyEffect::ShowAllFormats:
        screen_.allFormatsRequested();
        break;
    // The layer commands report whether they acted, and that becomes pressKey's result.
    case KeyEffect::NudgeLayer: return editor.layerCommands().nudge(nudgePixels.x, nudgePixels.y);
    case KeyEffect::DuplicateLayer: return editor.layerCommands().duplicate();
    case KeyEffect::BringLayerForward: return editor.layerCommands().moveOneStep(true);
    case KeyEffect::SendLayerBackward: return editor.layerCommands().moveOneStep(false);
    case KeyEffect::OpenExportChooser:
        if (!openExportChooser()) return false;
        screen_.exportChooserDidOpen();
        break;
    case KeyEffect::CopyToClipboard: return copyToClipboard(false);
    case KeyEffect::CutToClipboard: return copyToClipboard(true);
    case KeyEffect::PasteFromClipboard: return pasteFromClipboard();
    case KeyEffect::LeaveForNewProject: {
        editor.setMenuExpanding(false);
        // Gone with the editor: an answer given after it was closed some other way does nothing.
        Task wanted = editor.state().guarded([&screen = screen_] { screen.newProjectWanted(); });
        if (editor.state().didUserMakeChanges) {
            // As Exit: unsaved work is never thrown away unasked.
            editor.cancelConfirmation(std::move(wanted));
        } else {
            editor.leaveForQuickAction();
            wanted();
        }
        break;
    }
    }
    // Every effect that breaks out of the switch counts as done.
    return true;
}

bool EditorSession::copyToClipboard(bool cut) {
    if (!services_.clipboard || !editor_->isLoaded()) return false;
    editor::ProjectEditor& editor = *editor_;
    const ImageCodec& codec = services_.editor.codec;
    // The picked layer counts only while the resize frame is visible; with the frame hidden the
    // whole banner is copied, and a cut gives false.
    const auto snapshot =
        editor.resizeFrame().isVisible() ? editor.layerCommands().snapshotOfPicked() : std::nullopt;
    ClipboardContent content;
    if (snapshot) {
        // The layer always goes in as Plakio's data; an image layer adds its picture, and a label
        // adds a rendering at the screen's scale on a transparent background plus its text.
        content.layer = editor::encodeLayerSnapshot(*snapshot, codec);
        if (snapshot->image) {
            content.imagePng = codec.encodePng(*snapshot->image);
        } else if (const auto label = editor.activeLayer()->label.lock()) {
            RenderOptions options;
            options.scale = editor.screenScale();
            options.opaque = false;
            content.imagePng = codec.encodePng(services_.editor.renderer.render(*label, options));
            content.text = label->label().text;
        }
    } else {
        if (cut) return false;
        const Size pixels = editor.state().projectPixelSize();
        const Image banner =
            editor.renderCanvas(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
        if (banner.isNull()) return false;
        content.imagePng = codec.encodePng(banner);
    }
    services_.clipboard->put(content);
    // Removed only after the clipboard has been given the content.
    if (cut) editor.removeActiveLayer();
    return true;
}

bool EditorSession::pasteFromClipboard() {
    if (!services_.clipboard || !editor_->isLoaded()) return false;
    editor::ProjectEditor& editor = *editor_;
    const ClipboardContent content = services_.clipboard->contents();
    if (content.layer) {
        if (auto snapshot = editor::decodeLayerSnapshot(*content.layer, services_.editor.codec, nullptr)) {
            // Pasted where it was copied, unless its twin still stands there: then a little aside, as a
            // duplicate.
            bool twin = false;
            // Converts the copied geometry from the screen scale it was copied at to this one:
            // copied at scale 2 and pasted at 1 gives 0.5, halving the centre and bounds before
            // they are compared; a zero scale here counts as 1.
            const double factor = snapshot->screenScale / (editor.screenScale() > 0 ? editor.screenScale() : 1);
            // Any layer whose image view has exactly that centre and those bounds is the twin;
            // labels and layers without a live image view are never compared.
            for (const auto& layer : editor.layers())
                if (const auto view = layer->imageView.lock())
                    twin = twin || (view->center() == snapshot->geometry.center.scaledBy(factor) &&
                                    view->bounds() == snapshot->geometry.bounds.scaledBy(factor));
            const double shift = twin ? editor::LayerCommands::kDuplicateOffsetPixels : 0;
            return editor.layerCommands().place(*snapshot, {shift, shift});
        }
    }
    // A layer that cannot be decoded falls through to the picture; a picture is pasted only while
    // the content steps exist, and otherwise the text is tried.
    if (content.imagePng && content_) return content_->importPhoto(*content.imagePng);
    if (content.text && !content.text->empty()) {
        std::string text = *content.text;
        // The text is limited to limits::kMaxLabelTextBytes, then added, typed and finished as one
        // new label.
        text = limits::truncatedUtf8(text, limits::kMaxLabelTextBytes);
        text_->addLabel();
        text_->typeText(text);
        text_->finishTyping();
        return true;
    }
    return false;
}

int EditorSession::dropPhotos(const std::vector<Bytes>& files, Point screenPoint) {
    // Drops need the content steps and a loaded editor; otherwise nothing is placed.
    if (!content_ || !editor_->isLoaded()) return 0;
    const editor::EditorState& s = editor_->state();
    // Converted once into the layers view's coordinates, so every file is centred at the same
    // point.
    const Point at = s.layersView().convertPointFrom(screenPoint, s.view.get());
    int placed = 0;
    // Files that fail are skipped and not counted: three files with one unreadable give 2.
    for (const Bytes& file : files)
        if (content_->importPhoto(file, at)) ++placed;
    return placed;
}

tips::TourLayout EditorSession::tourLayout() const {
    tips::TourLayout out;
    const editor::EditorState& s = editor_->state();
    // Without a screen view the layout keeps its defaults.
    if (!s.view) return out;
    out.screen = s.view->bounds().size;
    out.toolbar =
        s.bottomToolbar ? s.bottomToolbar->frame() : Rect::make(0, out.screen.height, out.screen.width, 0);
    out.controlsTop = out.toolbar.minY();
    // viewWithTag may give the screen view itself, which is ruled out; with a catalogue,
    // controlsTop becomes the smaller of its top and the toolbar's.
    if (View* catalogue = s.view->viewWithTag(editor::kCatalogueViewTag);
        catalogue && catalogue != s.view.get()) {
        out.controlsTop = std::min(out.controlsTop, catalogue->frame().minY());
        // The wallpapers' side panel: colour, transparent background, import, top to bottom.
        if (View* panel = catalogue->viewWithTag(content::kCatalogueSidePanelTag);
            panel && panel->subviews().size() >= 3) {
            const View& import = *panel->subviews()[2];
            // The button's centre is converted into the screen view's coordinates, which the rest
            // of the layout uses.
            out.importButton = import.convertPoint(import.bounds().center(), s.view.get());
        }
    }
    return out;
}

} // namespace plakio::session
