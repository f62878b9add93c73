/*
 * Captures a layer's image-view geometry and, optionally, the canvas colour. It converts them to
 * and from the key/value entries of a state file. A state is filled by fromView or fromDictionary,
 * then adjusted by rescale or recordCanvasColor, and written back out by entries.
 */
#include "storage/image_state.h"

namespace plakio::storage {

ImageState ImageState::fromView(const View* view) {
    ImageState s;
    if (!view) {
        // All six coefficients are zero, not the identity; center and bounds keep their default
        // values.
        s.transform = AffineTransform{0, 0, 0, 0, 0, 0};
        return s;
    }
    s.transform = view->transform();
    s.center = view->center();
    s.bounds = view->bounds();
    return s;
}

void ImageState::rescale(double factor) {
    transform = transform.withTranslationScaledBy(factor);
    center = center.scaledBy(factor);
    bounds = bounds.scaledBy(factor);
}

void ImageState::recordCanvasColor(const Color& primaryColor, bool userDidChangeBackgroundColor) {
    // Example: the shared default white with no user change leaves layerBackgroundColor empty, so
    // entries writes no colour key; any other colour, or a changed white, is stored.
    if (!primaryColor.isSharedDefaultWhite() || userDidChangeBackgroundColor)
        layerBackgroundColor = stringFromColor(primaryColor);
}

StateEntries ImageState::entries() const {
    StateEntries e{{kImageStateTransform, toString(transform)},
                   {kImageStateCenter, toString(center)},
                   {kImageStateBounds, toString(bounds)}};
    // The colour key is written last, and only when a colour was recorded or read.
    if (layerBackgroundColor) e.emplace_back(kImageStateBackgroundColor, *layerBackgroundColor);
    return e;
}

ImageState ImageState::fromDictionary(const StateDictionary& d) {
    ImageState s;
    if (auto t = stateString(d, kImageStateTransform)) s.transform = transformFromStringOrIdentity(*t);
    if (auto c = stateString(d, kImageStateCenter)) s.center = pointFromStringOrZero(*c);
    if (auto b = stateString(d, kImageStateBounds)) s.bounds = rectFromStringOrZero(*b);
    if (auto color = stateString(d, kImageStateBackgroundColor)) s.layerBackgroundColor = *color;
    return s;
}

} // namespace plakio::storage
