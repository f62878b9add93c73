#pragma once
// One open editor as a whole. The session makes the editor and everything that works on it: the text
// tool and the first-use tour from the start, the content steps (catalogue, tabs, "Next") once the
// catalogue's services are given, the export flow when the chooser first opens. It is the only writer of
// the editor's hooks and of the save menu's, so that every slot has one owner, and it takes everything
// down in one place, in the order each part needs: the tour first (it holds the editor's gestures and
// keeps timers), then the export, the content steps and the text tool, which all work on the editor,
// and the editor last.
//
// Nothing here needs a window: the screens show what the session's parts report and pass presses on.
#include "content/content_placement.h"
#include "session/editor_keys.h"
#include "editor/project_editor.h"
#include "export/export_flow.h"
#include "text/text_tool.h"
#include "tips/guided_tour.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plakio::session {

// What the window does for the session.
class SessionScreen {
  public:
    virtual ~SessionScreen() = default;
    // The editor asked for the export chooser (the save menu's Share); the session has opened it.
    virtual void exportChooserDidOpen() = 0;
    // The tour's scene changed on its own (it started or ended): whoever shows it looks again.
    virtual void tourDidChange() = 0;
    // The editor has been left (after asking about unsaved changes) for a new project: the window offers
    // the new project's formats.
    virtual void newProjectWanted() = 0;
    // The menu's "All Formats…" was chosen: the screen opens the sheet on the design. A screen without
    // one ignores it.
    virtual void allFormatsRequested() {}
};

struct SessionServices {
    editor::EditorServices editor;
    text::TextServices text;
    // The tour plays on a queue and an animator of its own, so that what it moves can be shown eased.
    MainQueue& tourQueue;
    Animator& tourAnimator;
    // The export's services, asked for when the chooser first opens; nothing: this editor exports
    // nothing.
    std::function<std::optional<exporting::ExportServices>()> exportServices;
    // The system's clipboard; without one, copy and paste do nothing.
    Clipboard* clipboard = nullptr;
};

class EditorSession {
  public:
    EditorSession(SessionServices services, editor::ProjectEditorDelegate& delegate, SessionScreen& screen);
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    editor::ProjectEditor& editor() { return *editor_; }
    const editor::ProjectEditor& editor() const { return *editor_; }
    text::TextTool& text() { return *text_; }
    tips::GuidedTour& tour() { return *tour_; }
    // The content steps, from `startContent` until `stopContent`.
    content::ContentPlacement* content() const { return content_.get(); }
    // The editor's export, once the chooser has opened.
    exporting::ExportFlow* exportFlow() const { return export_.get(); }

    // The content steps take over the catalogue band, the tab bar and "Next". An editor whose screen has
    // loaded already resumes its step (its catalogue opens as it would have at load).
    void startContent(content::ContentServices services);
    void stopContent();
    // A picture to place as a photo from the library would be (a file opened with Plakio): at once when
    // the content steps are there, else as soon as they start. False when it was no picture (the user was
    // told, and nothing changed).
    bool importPicture(Bytes picture);

    // "Next": the content steps' next step while they are there, otherwise the project is saved and the
    // editor stays.
    void next();

    // The export chooser over the editor: the flow made now if it was not (false when this editor
    // exports nothing), the resize frame hidden (it is never part of an export), the project's title as
    // it is now.
    bool openExportChooser();

    // What is in front of the page's keys now; `pageHasKeys`: the page is in front and nothing of the
    // window lies over it.
    KeySituation keySituation(bool pageHasKeys) const;
    // A key of the page's shortcuts, acted on by `keyEffect`; false when it did nothing. `nudgePixels`:
    // how far an arrow key moves the picked layer.
    bool pressKey(EditorKey key, bool pageHasKeys, Point nudgePixels = {});

    // Ctrl+C / Ctrl+X: the picked layer (the one the frame shows) as Plakio's own data, as a picture and,
    // for a label, as its text; without one, the whole banner as a picture (nothing to cut then). A cut
    // takes the layer out as the delete button does, one undo step.
    bool copyToClipboard(bool cut);
    // Ctrl+V: a layer of Plakio's made again (in front, shifted when its twin is still right there), a
    // picture brought in as the photo import does, or text as a new label. False when there was nothing
    // to paste.
    bool pasteFromClipboard();
    // Picture files dropped on the canvas at `screenPoint` (the editor's screen view's points): each one
    // brought in as the photo import does, centred there; one that cannot be read gets the import's alert
    // and changes nothing. The number brought in.
    int dropPhotos(const std::vector<Bytes>& files, Point screenPoint);

    // The window's layout the tour places its hand and texts by, from the editor's screen.
    tips::TourLayout tourLayout() const;

  private:
    // The export flow, made on first use with the project's title as it is now.
    exporting::ExportFlow* makeExportFlow();
    void connectEditorHooks();
    void disconnectAllHooks();

    SessionServices services_;
    editor::ProjectEditorDelegate& delegate_;
    SessionScreen& screen_;
    std::unique_ptr<editor::ProjectEditor> editor_;
    std::unique_ptr<text::TextTool> text_;
    std::unique_ptr<tips::GuidedTour> tour_;
    std::unique_ptr<content::ContentPlacement> content_;
    std::unique_ptr<exporting::ExportFlow> export_;
    // Given before the content steps started.
    std::optional<Bytes> waitingPicture_;
};

} // namespace plakio::session
