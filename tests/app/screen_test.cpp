// Screen layout by device, the window at launch, and the walk to the top-most screen.
#include "app_harness.h"

#include <gtest/gtest.h>

using namespace plakio;
using namespace plakio::testing;

namespace {

// One row per device: its idiom, its screen bounds in points, the layout it must get, and the
// storyboard name that layout loads, or none.
struct LayoutCase {
    std::optional<Idiom> idiom; // nothing: the device cannot tell its kind
    Size bounds;
    ScreenLayout layout;
    std::optional<std::string_view> storyboard;
};

TEST(ScreenLayoutChoice, ByDeviceKindAndBounds) {
    using enum ScreenLayout;
    // none is an empty optional: Default has no storyboard of its own. The rows show a width cut
    // for phones, where 371 x 640 is large and 370 x 640 compact. A device with no idiom is
    // treated like a phone. A pad is large only at 1024 x 1366 either way up. An unspecified idiom
    // gets Default whatever its bounds.
    const std::optional<std::string_view> plus = "KVKorvel_iPhone6+", small = "KVKorvel_iPhone45",
                                          pro = "KVKorvel_iPadPRO", none;
    // clang-format off
    const LayoutCase cases[] = {
        {Idiom::Phone,       {375, 667},   LargePhone,   plus},
        {Idiom::Phone,       {414, 896},   LargePhone,   plus},
        {Idiom::Phone,       {371, 640},   LargePhone,   plus},
        {Idiom::Phone,       {370, 640},   CompactPhone, small},
        {Idiom::Phone,       {320, 568},   CompactPhone, small},
        {std::nullopt,       {375, 667},   LargePhone,   plus},
        {std::nullopt,       {320, 480},   CompactPhone, small},
        {Idiom::Pad,         {1024, 1366}, LargeTablet,  pro},
        {Idiom::Pad,         {1366, 1024}, LargeTablet,  pro},
        {Idiom::Pad,         {768, 1024},  Default,      none},
        {Idiom::Pad,         {834, 1194},  Default,      none},
        {Idiom::Unspecified, {1024, 1366}, Default,      none},
        {Idiom::Unspecified, {375, 667},   Default,      none},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The trace prints the idiom as its number, or -1 when the device reports none.
        SCOPED_TRACE(::testing::Message() << (c.idiom ? static_cast<int>(*c.idiom) : -1) << " "
                                          << c.bounds.width << "x" << c.bounds.height);
        const ScreenLayout layout = chooseScreenLayout(c.idiom, c.bounds);
        EXPECT_EQ(layout, c.layout);
        EXPECT_EQ(storyboardName(layout), c.storyboard);
    }
}

TEST(LaunchWindow, ANamedLayoutBecomesTheRootAndTheWindowIsShown) {
    AppHarness h;
    h.device = *deviceNamed("large-tablet");
    h.launch();
    // loadedLayouts lists each layout loaded at launch, so exactly one entry means the
    // large-tablet layout was loaded once.
    EXPECT_EQ(h.loadedLayouts, std::vector<ScreenLayout>{ScreenLayout::LargeTablet});
    EXPECT_EQ(h.app().screenLayout(), ScreenLayout::LargeTablet);
    ASSERT_NE(h.window.rootScreen(), nullptr);
    EXPECT_EQ(h.window.rootScreen()->name(), "navigation stack");
    EXPECT_TRUE(h.window.isKeyAndVisible());
}

TEST(LaunchWindow, ATabletOfAnotherSizeKeepsTheMainInterface) {
    AppHarness h;
    h.device = *deviceNamed("tablet");
    auto main = std::make_shared<Screen>("main interface");
    h.window.setRootScreen(main);
    h.launch();
    // A tablet of another size loads nothing and keeps the root that was already set, with the
    // Default layout.
    EXPECT_TRUE(h.loadedLayouts.empty());
    EXPECT_EQ(h.app().screenLayout(), ScreenLayout::Default);
    EXPECT_EQ(h.window.rootScreen(), main.get());
}

TEST(TopMostScreen, FollowsPresentedScreensFromTheRoot) {
    Window window;
    // A window with no root has nothing to walk, so the result is null.
    EXPECT_EQ(topMostScreen(window), nullptr);

    auto root = std::make_shared<Screen>("root");
    auto editor = std::make_shared<Screen>("editor");
    auto picker = std::make_shared<Screen>("picker");
    window.setRootScreen(root);
    EXPECT_EQ(topMostScreen(window), root.get());
    ASSERT_TRUE(root->present(editor, true));
    ASSERT_TRUE(editor->present(picker, false));
    EXPECT_EQ(topMostScreen(window), picker.get());

    // Dismissing from the root takes away the editor and the picker above it; both lose their link
    // to a presenting screen.
    root->dismissPresented(true);
    EXPECT_EQ(topMostScreen(window), root.get());
    EXPECT_EQ(editor->presentingScreen(), nullptr);
    EXPECT_EQ(picker->presentingScreen(), nullptr) << "dismissing takes the whole chain away";
}

TEST(TopMostScreen, PresentingRefusesWhatWouldBreakTheChain) {
    auto a = std::make_shared<Screen>("a");
    auto b = std::make_shared<Screen>("b");
    auto c = std::make_shared<Screen>("c");
    // present returns false instead of replacing anything, and every refusal leaves the existing
    // links as they were, as the last two checks show.
    ASSERT_TRUE(a->present(b, false));
    EXPECT_FALSE(a->present(c, false)) << "a already presents b";
    EXPECT_FALSE(c->present(b, false)) << "b is already presented";
    // b presenting a would close a loop a → b → a.
    EXPECT_FALSE(b->present(a, false)) << "a screen cannot sit on its own top";
    EXPECT_FALSE(c->present(c, false));
    EXPECT_FALSE(c->present(nullptr, false));
    EXPECT_EQ(a->presentedScreen(), b.get());
    EXPECT_EQ(c->presentedScreen(), nullptr);
}

} // namespace
