// What one edit of a label costs on the live canvas, against a frame's 4 ms: a keystroke in a label of 500
// characters (its text laid out again and the label repainted) and one tick of the stroke or shadow
// slider (the label restyled and repainted), on a 540-point canvas painted at screen scale 2.
#include "platform/qt/qt_renderer.h"
#include "platform/view/view.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace plakio;

namespace {

enum Style { kPlain = 0, kStrokedAndShadowed = 1, kStroked = 2 };

// About 500 characters of ad copy, in a label of the size a phone gives a new one, grown to hold them.
std::string copy500() {
    std::string text;
    const std::string sentence = "Summer sale: everything must go, up to 70% off this weekend only! ";
    while (text.size() + sentence.size() <= 500)
        text += sentence;
    text.resize(500, '.');
    return text;
}

struct Canvas {
    std::shared_ptr<View> root = std::make_shared<View>(Rect::make(0, 0, 540, 540));
    std::shared_ptr<TextStickerView> sticker = std::make_shared<TextStickerView>(Rect::make(0, 0, 400, 400));
    qt::QtRenderer renderer;
    // The live canvas paints into an image of the screen's pixels.
    QImage screen{1080, 1080, QImage::Format_ARGB32_Premultiplied};

    explicit Canvas(Style style) {
        root->setBackgroundColor(Color::rgb(1, 1, 1));
        sticker->setCenter({270, 270});
        LabelView& label = sticker->label();
        label.text = copy500();
        label.font = Font{"Helvetica-Bold", 22};
        label.textColor = Color::rgb(0.1, 0.1, 0.1);
        label.alignment = kTextAlignCenter;
        if (style != kPlain) {
            label.strokeColor = Color::rgb(1, 0.8, 0.1);
            label.strokeWidth = -3;
            label.underlineStyle = kUnderlineSingle;
        }
        if (style == kStrokedAndShadowed)
            sticker->layerShadow() =
                Shadow{.offset = {3, 4}, .blurRadius = 4, .color = Color::rgb(0, 0, 0), .opacity = 0.7};
        root->addSubview(sticker);
        screen.setDevicePixelRatio(2);
        repaint();
    }
    void repaint() {
        QPainter painter(&screen);
        renderer.paint(painter, *root);
    }
};

void BM_KeystrokeIn500CharacterLabel(benchmark::State& state) {
    Canvas canvas(static_cast<Style>(state.range(0)));
    std::string& text = canvas.sticker->label().text;
    for (auto _ : state) {
        // A letter typed and the next one typed over it: every keystroke is a new text.
        text.back() = text.back() == 'a' ? 'b' : 'a';
        canvas.repaint();
    }
    const char* labels[] = {"plain", "stroke, underline, shadow", "stroke, underline"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_KeystrokeIn500CharacterLabel)
    ->Arg(kPlain)
    ->Arg(kStrokedAndShadowed)
    ->Arg(kStroked)
    ->Unit(benchmark::kMillisecond);

void BM_StrokeSliderTick(benchmark::State& state) {
    Canvas canvas(kStrokedAndShadowed);
    double& width = canvas.sticker->label().strokeWidth;
    for (auto _ : state) {
        // The slider sets the stroke width to minus its value; each tick is a new width.
        width = width == -3 ? -3.1 : -3;
        canvas.repaint();
    }
}
BENCHMARK(BM_StrokeSliderTick)->Unit(benchmark::kMillisecond);

void BM_ShadowSliderTick(benchmark::State& state) {
    Canvas canvas(kStrokedAndShadowed);
    for (auto _ : state) {
        Shadow& shadow = canvas.sticker->layerShadow();
        shadow.blurRadius = shadow.blurRadius == 4 ? 4.1 : 4;
        canvas.repaint();
    }
}
BENCHMARK(BM_ShadowSliderTick)->Unit(benchmark::kMillisecond);

} // namespace
