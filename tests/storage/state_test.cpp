/*
 * Tests how LabelState and ImageState turn views into ordered key/value entries and back, along
 * with the scale record's text. fromView(...).entries() gives an ordered StateEntries list. The
 * tests copy it into a StateDictionary, the keyed form that fromDictionary reads, and rebuild
 * views with makeView. The checks cover key order and text encodings, single-precision reloads,
 * quiet fallback on missing or odd values, clamping to product limits, cutting of long strings,
 * and number text under a locale with a decimal comma.
 */
#include "storage/image_state.h"
#include "storage/label_state.h"
#include "storage/saved_scale.h"

#include "platform/content_limits.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>

using namespace plakio;
using namespace plakio::storage;

namespace {
// Keeps the entries' order, so the written key sequence can be compared as a whole.
std::vector<std::string> keysOf(const StateEntries& e) {
    std::vector<std::string> out;
    for (auto& [k, v] : e) out.push_back(k);
    return out;
}
// Gives up the order so that values can be looked up by key.
StateDictionary toDictionary(const StateEntries& e) { return StateDictionary(e.begin(), e.end()); }

// Sets every property a label writes, each to a value that stands out from a default: right
// alignment, partial alpha, a negative stroke width, a double underline, and a shadow on both the
// text and the layer.
std::shared_ptr<TextStickerView> styledSticker() {
    auto s = std::make_shared<TextStickerView>(Rect::make(0, 0, 300, 120));
    s->setCenter({270, 135.5});
    s->setTransform(AffineTransform::makeRotation(0.25).scaled(1.5, 1.5));
    LabelView& l = s->label();
    l.setBounds(Rect::make(0, 0, 280, 100));
    l.text = "SALE -50%\nToday only";
    l.textColor = Color::rgb(0.2, 0.4, 0.6);
    l.font = {"Georgia-Bold", 42.5};
    l.alignment = kTextAlignRight;
    l.textShadow = Shadow{.offset = {1, 2}, .blurRadius = 3, .color = Color::rgb(1, 0, 0)};
    l.setAlpha(0.75);
    l.strokeColor = Color::rgb(1, 1, 0, 0.5);
    l.strokeWidth = -3;
    l.underlineStyle = kUnderlineDouble;
    s->layerShadow() =
        Shadow{.offset = {4, -6}, .blurRadius = 5, .color = Color::rgb(0, 0, 1), .opacity = 0.8};
    return s;
}
} // namespace

TEST(LabelStateTest, WritesTheKeysInOrderWithTheirEncodings) {
    auto sticker = styledSticker();
    const StateEntries e = LabelState::fromView(*sticker).entries();
    EXPECT_EQ(keysOf(e), (std::vector<std::string>{
                             "viewTransformView", "viewCenterView", "viewFrameView", "labelFrameView", "labelText",
                             "labelTextColor", "labelTextFont", "labelTextAlignment", "labelTextFontName",
                             "labelTextShadow", "labelTextAlpha", "labelTextFontSize", "labelShadowOffsetX",
                             "labelShadowOffsetY", "labelStrokeColor", "labelStrokeTransparency", "labelStrokeSize",
                             "labelShadowColor", "labelShadowTransparency", "labelShadowSize",
                             "labelTextUnderlineStyle"}));
    const StateDictionary d = toDictionary(e);
    // Points are written in braces in short form, so 135.5 stays "135.5" and not six decimals.
    EXPECT_EQ(*stateString(d, "viewCenterView"), "{270, 135.5}");
    EXPECT_EQ(*stateString(d, "viewFrameView"), "{{0, 0}, {300, 120}}"); // bounds, despite the name
    // Each channel times 255 gives the hex pair: 0.2 gives 51, written 33, and 0.4 gives 102,
    // written 66.
    EXPECT_EQ(*stateString(d, "labelTextColor"), "#336699");
    // Some numbers are stored as text with six decimals; others, such as stroke transparency and
    // alignment, are stored as doubles.
    EXPECT_EQ(*stateString(d, "labelTextAlpha"), "0.750000");
    EXPECT_EQ(*stateString(d, "labelShadowOffsetY"), "-6.000000");
    EXPECT_EQ(*stateString(d, "labelStrokeColor"), "#FFFF00");
    EXPECT_EQ(std::get<double>(d.at("labelStrokeTransparency")), 0.5);
    EXPECT_EQ(std::get<double>(d.at("labelTextAlignment")), 2.0);
    // The underline style is stored as the text of its number.
    EXPECT_EQ(*stateString(d, "labelTextUnderlineStyle"), "9");
    EXPECT_EQ(std::get<Font>(d.at("labelTextFont")), (Font{"Georgia-Bold", 42.5}));
}

TEST(LabelStateTest, ReloadsEveryPropertyAsSinglePrecision) {
    auto original = styledSticker();
    const auto d = toDictionary(LabelState::fromView(*original).entries());
    auto loaded = LabelState::fromDictionary(d).makeView(540);
    const LabelView& l = loaded->label();
    EXPECT_EQ(loaded->center(), original->center());
    EXPECT_EQ(loaded->bounds(), original->bounds());
    EXPECT_EQ(loaded->transform(), original->transform());
    EXPECT_EQ(l.bounds(), original->label().bounds());
    EXPECT_EQ(l.text, "SALE -50%\nToday only");
    EXPECT_EQ(stringFromColor(l.textColor), "#336699");
    // The text colour comes back opaque, and the 0.75 sits on the label's own alpha instead.
    EXPECT_EQ(l.textColor.alpha(), 1.0);
    EXPECT_EQ(l.font, (Font{"Georgia-Bold", 42.5}));
    EXPECT_EQ(l.alignment, kTextAlignRight);
    EXPECT_EQ(l.textShadow, original->label().textShadow);
    EXPECT_EQ(l.alpha(), 0.75);
    ASSERT_TRUE(l.strokeColor);
    EXPECT_EQ(stringFromColor(*l.strokeColor), "#FFFF00");
    EXPECT_EQ(l.strokeColor->alpha(), 0.5);
    EXPECT_EQ(l.strokeWidth, -3);
    EXPECT_EQ(l.underlineStyle, kUnderlineDouble);
    EXPECT_EQ(stringFromColor(*loaded->layerShadow().color), "#0000FF");
    EXPECT_FLOAT_EQ(static_cast<float>(loaded->layerShadow().opacity), 0.8f);
    EXPECT_EQ(loaded->layerShadow().offset, (Size{4, -6}));
    EXPECT_EQ(loaded->layerShadow().blurRadius, 5);
    // A loaded sticker does not take touches.
    EXPECT_FALSE(loaded->isUserInteractionEnabled());
    // Values are single precision after a load.
    EXPECT_EQ(loaded->layerShadow().opacity, static_cast<double>(0.8f));
}

TEST(LabelStateTest, ClearShadowIsWrittenAsTheTransparentMarker) {
    auto sticker = styledSticker();
    sticker->layerShadow().color = Color::clear();
    auto d = toDictionary(LabelState::fromView(*sticker).entries());
    EXPECT_EQ(d.count("labelShadowColor"), 0u);
    EXPECT_EQ(*stateString(d, "labelShadowColorTransparent"), "YES");
    // The marker restores the shared clear colour itself, not just some transparent colour.
    EXPECT_TRUE(LabelState::fromDictionary(d).makeView(100)->layerShadow().color->isSharedClear());

    // Any other colour, even one with alpha 0, is written as a colour.
    sticker->layerShadow().color = Color::rgb(0, 0, 0, 0);
    d = toDictionary(LabelState::fromView(*sticker).entries());
    EXPECT_EQ(*stateString(d, "labelShadowColor"), "#000000");
    EXPECT_EQ(d.count("labelShadowColorTransparent"), 0u);
    // The hex form carries no alpha, so a colour with alpha 0 reloads with alpha 1.
    EXPECT_EQ(LabelState::fromDictionary(d).makeView(100)->layerShadow().color->alpha(), 1.0);
}

TEST(LabelStateTest, MissingOrOddValuesFallBackQuietly) {
    StateDictionary d{{"labelText", std::string("Hi")},
                      {"labelTextAlpha", std::string("garbage")},
                      {"labelTextAlignment", std::string("1")},
                      {"labelTextUnderlineStyle", std::string("2")},
                      {"viewCenterView", std::string("{1e3, -4.5E1}")}};
    // "garbage" alpha is ignored, the alignment text "1" is read as a number, underline "2" maps
    // to kUnderlineThick, and both exponent spellings are accepted. A stroke colour that was never
    // stored stays unset.
    auto v = LabelState::fromDictionary(d).makeView(100);
    EXPECT_EQ(v->label().text, "Hi");
    EXPECT_EQ(v->label().alignment, 1);
    EXPECT_EQ(v->label().underlineStyle, kUnderlineThick);
    EXPECT_EQ(v->center(), (Point{1000, -45}));
    EXPECT_FALSE(v->label().strokeColor);
}

TEST(ImageStateTest, CanvasColorIsRecordedByIdentityNotValue) {
    View view(Rect::make(10, 20, 300, 200));
    struct Case {
        const char* what;
        Color color;
        bool userChanged;
        std::optional<std::string> expected;
    };
    // Only the shared default white, left unchanged by the user, is left out. The same white as a
    // value, or after the user opened the panel, is written.
    const Case cases[] = {
        {"shared default white", Color::defaultWhite(), false, std::nullopt},
        {"shared white, user opened the panel", Color::defaultWhite(), true, "#FFFFFF"},
        {"a picked pure white", Color::rgb(1, 1, 1), false, "#FFFFFF"},
        {"a loaded white", colorFromHex("#FFFFFF", 1), false, "#FFFFFF"},
        {"a colour", Color::rgb(0.5, 0, 1), false, "#7F00FF"},
    };
    for (const auto& c : cases) {
        // A new state is made for each case, so one recorded colour cannot carry over into the
        // next.
        ImageState s = ImageState::fromView(&view);
        s.recordCanvasColor(c.color, c.userChanged);
        const auto d = toDictionary(s.entries());
        const std::string* written = stateString(d, "layerBackgroundColor");
        EXPECT_EQ(written ? std::optional<std::string>(*written) : std::nullopt, c.expected) << c.what;
    }
}

TEST(ImageStateTest, GeometryRoundTripsAndAMissingViewIsAllZero) {
    View view(Rect::make(10, 20, 300, 200));
    view.setTransform(AffineTransform::makeRotation(-1.1).scaled(0.3, 0.3));
    const auto d = toDictionary(ImageState::fromView(&view).entries());
    const ImageState back = ImageState::fromDictionary(d);
    EXPECT_EQ(back.transform, view.transform());
    EXPECT_EQ(back.center, view.center());
    EXPECT_EQ(back.bounds, view.bounds());

    // A missing view writes all-zero geometry rather than leaving the keys out.
    const auto none = toDictionary(ImageState::fromView(nullptr).entries());
    EXPECT_EQ(*stateString(none, "transform"), "[0, 0, 0, 0, 0, 0]");
    EXPECT_EQ(*stateString(none, "center"), "{0, 0}");
    EXPECT_EQ(*stateString(none, "bounds"), "{{0, 0}, {0, 0}}");
}

TEST(LabelStateTest, NumbersThatReachAnAllocationAreClampedToTheProductsLimits) {
    using namespace labelkeys;
    struct Case {
        const char* key;
        StateValue stored;
        std::function<double(const LabelState&)> field;
        double expected;
    };
    // Values arrive as numbers or as text, and each is held to its limit. The text "1e999" is out
    // of range for a double and yields 17 instead of the maximum. A stroke may be negative down to
    // minus the limit, while a shadow radius stops at 0. Text alpha has no product limit and only
    // narrows to the largest finite float.
    const Case cases[] = {
        {kTextFontSize, 1e308, [](const LabelState& s) { return s.fontSize; }, limits::kMaxFontSize},
        {kTextFontSize, -5.0, [](const LabelState& s) { return s.fontSize; }, limits::kMinFontSize},
        {kTextFontSize, std::string("1e999"), [](const LabelState& s) { return s.fontSize; }, 17},
        {kStrokeSize, 1e308, [](const LabelState& s) { return s.strokeSize; }, limits::kMaxStrokeWidth},
        {kStrokeSize, -1e308, [](const LabelState& s) { return s.strokeSize; }, -limits::kMaxStrokeWidth},
        {kStrokeSize, -3.0, [](const LabelState& s) { return s.strokeSize; }, -3},
        {kShadowSize, 1e6, [](const LabelState& s) { return s.shadowSize; }, limits::kMaxShadowRadius},
        {kShadowSize, -1.0, [](const LabelState& s) { return s.shadowSize; }, 0},
        {kShadowOffsetX, std::string("1e308"), [](const LabelState& s) { return s.shadowOffsetX; },
         limits::kMaxShadowOffset},
        {kShadowOffsetY, std::string("-1e300"), [](const LabelState& s) { return s.shadowOffsetY; },
         -limits::kMaxShadowOffset},
        {kTextFont, Font{"Helvetica", 1e308}, [](const LabelState& s) { return s.font->pointSize; },
         limits::kMaxFontSize},
        {kTextShadow, Shadow{.offset = {1e308, -1e308}, .blurRadius = 1e6, .color = std::nullopt},
         [](const LabelState& s) { return s.textShadow->blurRadius; }, limits::kMaxShadowRadius},
        {kTextShadow, Shadow{.offset = {1e308, -1e308}, .blurRadius = 1e6, .color = std::nullopt},
         [](const LabelState& s) { return s.textShadow->offset.width; }, limits::kMaxShadowOffset},
        {kTextAlpha, 1e300, [](const LabelState& s) { return s.textAlpha; }, 3.4028234663852886e38},
    };
    for (const Case& c : cases) {
        // Each dictionary holds a single key, so every other field takes its default.
        const LabelState s = LabelState::fromDictionary({{c.key, c.stored}});
        EXPECT_EQ(c.field(s), c.expected) << c.key;
    }
}

TEST(LabelStateTest, TextsAndFontNamesAreCutAtACharacterBoundary) {
    using namespace labelkeys;
    // Ten megabytes of two-byte characters: the cut must not split one.
    std::string huge;
    // 10u << 20 is 10,485,760 bytes, far beyond the text limit.
    while (huge.size() < (10u << 20))
        huge += "\xC3\xA9";
    const LabelState s =
        LabelState::fromDictionary({{kText, huge}, {kTextFontName, std::string(100000, 'F')}});
    EXPECT_LE(s.text.size(), limits::kMaxLabelTextBytes);
    // The cut lands within one byte of the limit and on an even length, so no two-byte character
    // is split. An odd limit, for example, gives the limit minus one.
    EXPECT_GE(s.text.size(), limits::kMaxLabelTextBytes - 1);
    EXPECT_EQ(s.text.size() % 2, 0u);
    EXPECT_EQ(s.text, huge.substr(0, s.text.size()));
    // The font name is all one-byte characters, so it is cut exactly at its limit.
    EXPECT_EQ(s.fontName.size(), limits::kMaxFontNameBytes);
}

TEST(LabelStateTest, NumbersAreWrittenWithAPointOnADesktopWithADecimalComma) {
    // The name is copied, because the string setlocale returns may be overwritten by the next
    // call.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool switched = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
        if (std::setlocale(LC_NUMERIC, name)) {
            switched = true;
            break;
        }
    if (!switched) GTEST_SKIP() << "no locale with a decimal comma is installed";
    const StateDictionary d = toDictionary(LabelState::fromView(*styledSticker()).entries());
    const std::string alpha = *stateString(d, "labelTextAlpha");
    // The scale text is produced while the comma locale is active, just like the label entries.
    const std::string scale = scaleRecordText(1.25);
    // The old locale is restored before the checks, so parseScaleRecord reads the text under it
    // and later tests are not affected.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(alpha, "0.750000");
    EXPECT_EQ(parseScaleRecord(scale), 1.25) << scale;
}
