#pragma once
// The sizes of the first-use tips by device class, in points: fonts, the hand's size and how far it moves.
#include "platform/device.h"

namespace plakio::tips {

struct TourMetrics {
    // Bold system fonts: the title and the step text, and "Tap to continue".
    double titleFont;
    double continueFont;
    double handSize;
    // How far above the screen's centre the hand stops.
    double riseOffset;
    double moveDistance;
    double resizeDistance;

    friend bool operator==(const TourMetrics&, const TourMetrics&) = default;
};

// Phones are told apart by their screen's height; a tablet with a 1366-point side is the large one.
// Phones lower than 568 points take the 568-point row's fonts and hand with the common row's distances.
TourMetrics tourMetrics(const DeviceInfo& device);

struct SwipeHintMetrics {
    double handSize;
    double labelFont;
    // How far below the carousel's centre the hand stops.
    double handBelowCentre;
    double swipeDistance;

    friend bool operator==(const SwipeHintMetrics&, const SwipeHintMetrics&) = default;
};

SwipeHintMetrics swipeHintMetrics(const DeviceInfo& device);

} // namespace plakio::tips
