// Views built from files of anywhere: numbers far outside what the product makes must still draw in
// bounded memory and time, without integer overflow or an allocation failure taking the program down.
#include "platform/content_limits.h"
#include "platform/qt/qt_renderer.h"
#include "platform/view/view.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace plakio;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;

// A red square in the middle of a 100-point canvas, with a label over it, altered by `alter`.
struct Scene {
    // A 100-point root: the 20-point square spans 40 to 60, covering the centre, which is pixel
    // (100, 100) at scale 2. The label spans only rows 0 to 30.
    std::shared_ptr<View> root = std::make_shared<View>(Rect::make(0, 0, 100, 100));
    std::shared_ptr<ImageView> square = std::make_shared<ImageView>(Rect::make(40, 40, 20, 20));
    std::shared_ptr<TextStickerView> label = std::make_shared<TextStickerView>(Rect::make(0, 0, 100, 30));

    Scene() {
        // A 4 x 4 red image stretched over the square, so the centre pixel is opaque red whenever
        // the square draws.
        square->setImage(std::make_shared<const Image>(Image::filled(4, 4, kRed)));
        root->addSubview(square);
        label->label().text = "Sale";
        label->label().font = Font{"Helvetica", 20};
        label->label().setBounds(Rect::make(0, 0, 100, 30));
        root->addSubview(label);
    }
};

struct Case {
    const char* what;
    std::function<void(Scene&)> alter;
};

const Case kCases[] = {
    {"font size 1e308", [](Scene& s) { s.label->label().font.pointSize = 1e308; }},
    {"stroke width 1e308", [](Scene& s) { s.label->label().strokeWidth = 1e308; }},
    {"stroke width -1e308 with a huge font",
     [](Scene& s) {
         // A negative stroke width means fill plus outline in the other renderer tests; here it is
         // paired with a huge font.
         s.label->label().strokeWidth = -1e308;
         s.label->label().font.pointSize = 1e300;
     }},
    {"layer shadow radius 1e6",
     [](Scene& s) {
         s.square->layerShadow() =
             Shadow{.offset = {2, 2}, .blurRadius = 1e6, .color = Color::rgb(0, 0, 0), .opacity = 1};
     }},
    {"layer shadow offset 1e308",
     [](Scene& s) {
         s.square->layerShadow() =
             Shadow{.offset = {1e308, -1e308}, .blurRadius = 3, .color = Color::rgb(0, 0, 0), .opacity = 1};
     }},
    {"label shadow radius and offset 1e308",
     [](Scene& s) {
         s.label->layerShadow() = Shadow{
             .offset = {1e308, 1e308}, .blurRadius = 1e308, .color = Color::rgb(0, 0, 0), .opacity = 1};
     }},
    {"text shadow blur 1e6 and offset 1e308",
     [](Scene& s) {
         s.label->label().textShadow =
             Shadow{.offset = {1e308, -1e308}, .blurRadius = 1e6, .color = Color::rgb(0, 0, 0)};
     }},
    {"a label scaled by 1e300",
     [](Scene& s) { s.label->setTransform(AffineTransform::makeScale(1e300, 1e300)); }},
    {"a shadowed label scaled by 1e150",
     [](Scene& s) {
         s.label->setTransform(AffineTransform::makeScale(1e150, 1e150));
         s.label->layerShadow() =
             Shadow{.offset = {3, 3}, .blurRadius = 10, .color = Color::rgb(0, 0, 0), .opacity = 1};
     }},
    {"a clipping view of 1e308 points",
     [](Scene& s) {
         // Clipping to a huge bounds at alpha 0.5 asks for the whole subtree as one faded picture
         // of that size.
         s.label->setBounds(Rect::make(0, 0, 1e308, 1e308));
         s.label->setClipsToBounds(true);
         s.label->setAlpha(0.5);
     }},
    {"label bounds of 1e308 points",
     [](Scene& s) { s.label->label().setBounds(Rect::make(-1e308, 0, 1e308, 1e308)); }},
};

} // namespace

TEST(QtRendererLimits, OutOfRangeNumbersDrawInBoundedMemoryAndLeaveTheRestIntact) {
    const qt::QtRenderer renderer;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // A fresh Scene per case, so no case's alteration leaks into the next.
        Scene scene;
        c.alter(scene);
        // Options are scale 2, not opaque, no background: 100 points become 200 pixels. Only the
        // alpha byte of the centre is checked.
        const Image img = renderer.render(*scene.root, {2, false, std::nullopt});
        ASSERT_EQ(img.width, 200);
        ASSERT_EQ(img.height, 200);
        // The square in the middle is still drawn (the label lies above it, not over it).
        EXPECT_EQ(img.pixel(100, 100) >> 24, 0xFFu) << std::hex << img.pixel(100, 100);
    }
}

TEST(QtRendererLimits, AHugeTextIsDrawnAsTheFirstPartALabelCanHold) {
    const qt::QtRenderer renderer;
    std::string huge;
    // 10u << 20 is 10,485,760 bytes. The phrase holds two-byte UTF-8 characters, so a byte cut can
    // land inside one.
    while (huge.size() < (10u << 20))
        huge += "Sale \xC3\xA9t\xC3\xA9 ";
    Scene whole, cut;
    whole.label->label().text = huge;
    cut.label->label().text = limits::truncatedUtf8(huge, limits::kMaxLabelTextBytes);
    const Image a = renderer.render(*whole.root, {1, false, std::nullopt});
    const Image b = renderer.render(*cut.root, {1, false, std::nullopt});
    // Identical pixels mean the renderer drew only the first kMaxLabelTextBytes of the whole text,
    // just as if it had been cut beforehand.
    EXPECT_EQ(a.pixels, b.pixels);
}

TEST(QtRendererLimits, PicturesLargerThanTheLargestCanvasAreRefused) {
    const qt::QtRenderer renderer;
    const double side = limits::kMaxCanvasPixels;
    struct Sized {
        Size points;
        double scale;
        bool drawn;
    };
    // Cases by pixel length: side × 1 at scale 1 and side/2 at scale 2 are exactly side pixels, so
    // both are drawn. side + 1 at scale 1 and (side/2 + 1) × 2 = side + 2 are refused. So are
    // 30000 × 2 = 60000 per side and 1e308 at scale 3.
    for (const Sized c : {Sized{{side, 1}, 1, true}, Sized{{side / 2, 1}, 2, true},
                          Sized{{side + 1, 1}, 1, false}, Sized{{1, side / 2 + 1}, 2, false},
                          Sized{{30000, 30000}, 2, false}, Sized{{1e308, 1e308}, 3, false}}) {
        const Image img = renderer.render(View(Rect{{0, 0}, c.points}), {c.scale, false, std::nullopt});
        // A null image is how a refused render shows itself.
        EXPECT_EQ(!img.isNull(), c.drawn) << c.points.width << " x " << c.points.height << " at " << c.scale;
    }
}
