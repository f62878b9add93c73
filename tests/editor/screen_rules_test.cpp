// What the editor's screen shows that the core decides: the title bar for each content step and the
// drop-down menu's items (known by id, so translating a title breaks nothing) with their dimming.
#include "editor_harness.h"

#include "editor/content_step.h"
#include "editor/drop_down_menu.h"

#include <gtest/gtest.h>

#include <set>

namespace plakio::editor {
namespace {

using harness::EditorWorld;
using harness::RecordingDelegate;

// Checks rules the editor core decides without any layout. Each content step has a numeric code, a
// title, a successor and a flag for whether it places artwork. The screen title shows the
// project's own title when that title isn't empty. The drop-down items need unique ids and keys,
// must map back from key to id, and are destructive only for Exit and Delete. Undo and Redo are
// dimmed according to the undo stack.
TEST(ContentSteps, TitlesSuccessorsAndWhichStepsPlaceArtwork) {
    struct Case {
        ContentStep step;
        int code;
        const char* title;
        ContentStep next;
        bool placesArtwork;
    };
    // The codes count down from 3 to 0 as the steps move towards Save, and None, at -1, is its own
    // successor.
    const Case cases[] = {
        {ContentStep::Wallpapers, 3, "Wallpapers", ContentStep::BrandDesigns, true},
        {ContentStep::BrandDesigns, 2, "Brand Designs", ContentStep::Text, true},
        {ContentStep::Text, 1, "Text Options", ContentStep::Save, false},
        {ContentStep::Save, 0, "Save & Share", ContentStep::None, false},
        // Before any step: no longer mistaken for the save step.
        {ContentStep::None, -1, "Plakio", ContentStep::None, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.step), c.code) << c.title;
        EXPECT_EQ(titleForStep(c.step), c.title);
        EXPECT_EQ(stepAfter(c.step), c.next) << c.title;
        EXPECT_EQ(stepPlacesArtwork(c.step), c.placesArtwork) << c.title;
    }
}

TEST(ScreenTitle, TheProjectsOwnTitleWinsOverTheStep) {
    EditorWorld world;
    RecordingDelegate delegate{world.clock, 1200, 628};
    auto editor = world.open(delegate);
    EXPECT_EQ(editor->screenTitle(), "Wallpapers");
    // An empty project title counts as no title, so the step's title stays.
    editor->state().canvas.drawingTitle = "";
    EXPECT_EQ(editor->screenTitle(), "Wallpapers");
    editor->state().canvas.drawingTitle = "Summer sale";
    EXPECT_EQ(editor->screenTitle(), "Summer sale");
}

TEST(DropDownMenu, ItemsHaveUniqueIdsAndKeysAndOnlyExitAndDeleteAreDestructive) {
    std::set<MenuItemId> ids;
    std::set<std::string> keys;
    for (const MenuItem& item : extraMenuItems()) {
        ids.insert(item.id);
        keys.insert(item.key);
        EXPECT_EQ(menuItemForKey(item.key), item.id) << item.key;
        // The destructive flag is checked in both directions for every item: set for Exit and
        // Delete, clear for everything else.
        EXPECT_EQ(item.destructive, item.id == MenuItemId::Exit || item.id == MenuItemId::Delete) << item.key;
    }
    EXPECT_EQ(ids.size(), extraMenuItems().size());
    EXPECT_EQ(keys.size(), extraMenuItems().size());
    // Keys are not titles: the title "Save" is no key.
    EXPECT_EQ(menuItemForKey("Save"), std::nullopt);
}

TEST(DropDownMenu, UndoAndRedoAreDimmedWhileThereIsNothingToUndoOrRedo) {
    EditorWorld world;
    RecordingDelegate delegate{world.clock, 1200, 628};
    auto editor = world.open(delegate);
    // The dimmed ids are collected in the menu's own item order, which is why Redo comes before
    // Undo in the expected lists.
    const auto dimmed = [&] {
        std::vector<MenuItemId> out;
        for (const MenuItem& item : extraMenuItems())
            if (editor->isMenuItemDimmed(item.id)) out.push_back(item.id);
        return out;
    };
    EXPECT_EQ(dimmed(), (std::vector<MenuItemId>{MenuItemId::Redo, MenuItemId::Undo}));
    // Placing content adds one undoable step, so Undo becomes available. Undoing that step leaves
    // Undo dimmed and makes Redo available.
    harness::placeContent(*editor, kTabBrand, Rect::make(40, 40, 200, 100));
    EXPECT_EQ(dimmed(), (std::vector<MenuItemId>{MenuItemId::Redo}));
    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::Undo));
    EXPECT_EQ(dimmed(), (std::vector<MenuItemId>{MenuItemId::Undo}));
}

} // namespace
} // namespace plakio::editor
