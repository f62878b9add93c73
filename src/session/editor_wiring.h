#pragma once
// The editor's slots that the text tool and the content steps answer, connected in one place. The
// session connects them for an open editor; a test of one part alone connects that part the same way.
// Every connection checks that its part still lives, so a part gone before its slots were cleared is
// never reached.
#include "content/content_placement.h"
#include "editor/project_editor.h"
#include "text/text_tool.h"

namespace plakio::session {

// The text tab, its controls, a label picked up; the save menu's questions about the controls and the
// add button.
void connectTextTool(editor::ProjectEditor& editor, text::TextTool& text);
// The catalogue the editor asks for, the camera prompt, a new screen size.
void connectContent(editor::ProjectEditor& editor, content::ContentPlacement& content);
void disconnectContent(editor::ProjectEditor& editor);
// The save step stands for the save menu: "Next" reads "Save" once it opened, and the tab bar shows it.
void useSaveStepForSaveMenu(editor::ProjectEditor& editor, content::ContentPlacement& content);

} // namespace plakio::session
