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

namespace plakio::session {

// What the window does for the session.
class SessionScreen {
  public:
    virtual ~SessionScreen() = default;
    // The editor asked for the export chooser (the save menu's Share); the session has opened it.
    virtual void exportChooserDidOpen() = 0;
    // The tour's scene changed on its own (it started or ended): whoever shows it looks again.
    virtual void tourDidChange() = 0;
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
    // A key of the page's shortcuts, acted on by `keyEffect`; false when it did nothing.
    bool pressKey(EditorKey key, bool pageHasKeys);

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
};

} // namespace plakio::session
