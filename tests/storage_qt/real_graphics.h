#pragma once
// Project folders saved and loaded through the real codec and renderer, on a clock of the test's own.
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_renderer.h"
#include "platform/testing/manual_clock.h"
#include "storage/drawing_folder.h"

namespace plakio::testsupport {

struct RealGraphics {
    plakio::testing::ManualClock clock;
    qt::QtImageCodec codec;
    qt::QtRenderer renderer;
    storage::DrawingFolder format(double scale) { return storage::DrawingFolder({codec, renderer, clock, scale}); }
};

} // namespace plakio::testsupport
