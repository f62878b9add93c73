// Which key does what on the editor's page, key by situation: the one rule behind every shortcut.
#include "session/editor_keys.h"

#include <gtest/gtest.h>

namespace plakio::session {
namespace {

// Each KeySituation starts from its defaults, where the page has the keys and nothing is open.
// Each variant changes one field, so each row tests a single condition or a stated combination.
TEST(EditorKeys, EachKeyActsByWhatIsInFrontOfThePage) {
    KeySituation plain;
    KeySituation covered;
    // pageHasKeys false means something covers the page; every key then does nothing.
    covered.pageHasKeys = false;
    KeySituation tour;
    tour.tourRunning = true;
    KeySituation typing;
    typing.typing = true;
    KeySituation layers;
    layers.layersPanelOpen = true;
    KeySituation color;
    color.colorPanelOpen = true;
    KeySituation menu;
    menu.menuOpen = true;
    // The layers panel over an open colour panel and menu: it answers first.
    KeySituation everything = layers;
    everything.colorPanelOpen = everything.menuOpen = true;
    // With the colour panel and the menu both open, Escape goes to the colour panel before the
    // menu.
    KeySituation colorAndMenu = color;
    colorAndMenu.menuOpen = true;
    // An alert over a running tour: the alert has the keys, Escape included.
    KeySituation chooser;
    chooser.exportChooserOpen = true;
    KeySituation tourUnderAlert = tour;
    tourUnderAlert.pageHasKeys = false;

    using K = EditorKey;
    using E = KeyEffect;
    struct Case {
        const char* situation;
        KeySituation s;
        K key;
        E effect;
    };
    // Escape on a bare page does nothing. AllFormats still works under an open menu but not when
    // the page is covered, a tour runs or text is being typed. A running tour takes only Escape,
    // to skip it. The layers panel turns Delete into deleting its selected row but leaves Undo to
    // the editor. The colour panel lets Delete reach the layer.
    const Case cases[] = {
        {"plain", plain, K::Escape, E::None},
        {"plain", plain, K::Delete, E::DeleteLayer},
        {"plain", plain, K::Save, E::Save},
        {"plain", plain, K::Undo, E::Undo},
        {"plain", plain, K::Redo, E::Redo},
        {"plain", plain, K::ToggleLayers, E::ToggleLayersPanel},
        {"plain", plain, K::AllFormats, E::ShowAllFormats},
        {"covered", covered, K::AllFormats, E::None},
        {"tour", tour, K::AllFormats, E::None},
        {"typing", typing, K::AllFormats, E::None},
        {"menu", menu, K::AllFormats, E::ShowAllFormats},
        {"covered", covered, K::Escape, E::None},
        {"covered", covered, K::Delete, E::None},
        {"covered", covered, K::Save, E::None},
        {"tour", tour, K::Escape, E::SkipTour},
        {"tour", tour, K::Delete, E::None},
        {"tour", tour, K::Undo, E::None},
        {"tour", tour, K::ToggleLayers, E::None},
        {"tour under an alert", tourUnderAlert, K::Escape, E::None},
        {"typing", typing, K::Escape, E::None},
        {"typing", typing, K::Delete, E::None},
        {"typing", typing, K::Undo, E::None},
        {"typing", typing, K::ToggleLayers, E::None},
        {"layers", layers, K::Escape, E::LayersPanelEscape},
        {"layers", layers, K::Delete, E::DeleteSelectedRow},
        {"layers", layers, K::ToggleLayers, E::ToggleLayersPanel},
        {"layers", layers, K::Undo, E::Undo},
        {"colour panel", color, K::Escape, E::CloseColorPanel},
        {"colour panel", color, K::Delete, E::DeleteLayer},
        {"menu", menu, K::Escape, E::CloseMenu},
        {"everything open", everything, K::Escape, E::LayersPanelEscape},
        {"everything open", everything, K::Delete, E::DeleteSelectedRow},
        {"colour panel and menu", colorAndMenu, K::Escape, E::CloseColorPanel},
        // The keys that edit the picked layer act on the canvas alone; a label being typed keeps them.
        {"plain", plain, K::Nudge, E::NudgeLayer},
        {"plain", plain, K::Duplicate, E::DuplicateLayer},
        {"plain", plain, K::BringForward, E::BringLayerForward},
        {"plain", plain, K::SendBackward, E::SendLayerBackward},
        {"plain", plain, K::Export, E::OpenExportChooser},
        {"plain", plain, K::NewProject, E::LeaveForNewProject},
        {"typing", typing, K::Nudge, E::None},
        {"typing", typing, K::Duplicate, E::None},
        {"typing", typing, K::NewProject, E::None},
        {"tour", tour, K::Nudge, E::None},
        {"covered", covered, K::NewProject, E::None},
        {"layers", layers, K::Nudge, E::None},
        {"layers", layers, K::BringForward, E::None},
        {"colour panel", color, K::Duplicate, E::None},
        {"menu", menu, K::Nudge, E::None},
        {"menu", menu, K::Export, E::None},
        {"menu", menu, K::NewProject, E::LeaveForNewProject},
        {"export chooser", chooser, K::Nudge, E::None},
        {"export chooser", chooser, K::Delete, E::None},
        {"export chooser", chooser, K::Escape, E::None},
        {"export chooser", chooser, K::Paste, E::None},
    };
    // The key is printed as its enum number, so a failing row names both the situation and the
    // key.
    for (const Case& c : cases)
        EXPECT_EQ(keyEffect(c.key, c.s), c.effect) << c.situation << ", key " << static_cast<int>(c.key);
}

// editorKeyNamed looks keys up by the shortcut's name, not by a key chord, so chord text such as
// "Ctrl+Z" finds nothing.
TEST(EditorKeys, TheShortcutsNamesAreTheKeys) {
    EXPECT_EQ(editorKeyNamed("Escape"), EditorKey::Escape);
    EXPECT_EQ(editorKeyNamed("Layers"), EditorKey::ToggleLayers);
    EXPECT_EQ(editorKeyNamed("AllFormats"), EditorKey::AllFormats);
    EXPECT_EQ(editorKeyNamed("Ctrl+Z"), std::nullopt);
    // Every key has a name of its own that leads back to it.
    for (const NamedKey* k = namedKeysBegin(); k != namedKeysEnd(); ++k)
        EXPECT_EQ(editorKeyNamed(k->name), k->key) << k->name;
}

} // namespace
} // namespace plakio::session
