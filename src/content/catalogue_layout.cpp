/*
 * Maps the platform's device classes onto the catalogue's four and returns fixed per-device
 * numbers from switches. Per-format row positions, entrance offsets and swipe stops come from the
 * formats table, indexed by the column that deviceColumn assigns to each catalogue device. Those
 * four-entry arrays are therefore read in the order LargeTablet, Tablet, Phone, SmallPhone. Swipes
 * work on exact cross offsets: swipeStops lists one stop per digit plus an extra stop, and
 * swipeTarget steps from one stop to its neighbour.
 */
#include "content/catalogue_layout.h"

#include <cmath>

namespace plakio::content {

CatalogueDevice catalogueDeviceFor(const DeviceInfo& device) {
    switch (device.deviceClass()) {
    case DeviceClass::LargeTablet:
        return CatalogueDevice::LargeTablet;
    case DeviceClass::Tablet:
        return CatalogueDevice::Tablet;
    case DeviceClass::SmallPhone:
        return CatalogueDevice::SmallPhone;
    case DeviceClass::Phone:
    case DeviceClass::TallPhone:
        return CatalogueDevice::Phone;
    }
    // Reached only for a value outside the enum.
    return CatalogueDevice::Phone;
}

StripMetrics stripMetrics(CatalogueDevice device) {
    switch (device) {
    case CatalogueDevice::LargeTablet:
        // In field order: box side, pitch, wallpaper start and brand-design start.
        return {300, 320, 77, 27};
    case CatalogueDevice::Tablet:
        return {150, 170, 37, 17};
    case CatalogueDevice::Phone:
        return {150, 170, 17, 17};
    case CatalogueDevice::SmallPhone:
        return {120, 130, 17, 17};
    }
    return {150, 170, 17, 17};
}

double columnPosition(const StripMetrics& metrics, bool brandDesigns, std::size_t column) {
    const double start = brandDesigns ? metrics.startBrandDesigns : metrics.startWallpapers;
    // On a tablet, wallpaper column 3 sits at 170 * 3 + 37 = 547.
    return metrics.pitch * static_cast<double>(column) + start;
}

namespace {

// This is the index into the per-device arrays of the formats table and into kBrandCross, so it
// must keep the order of those arrays.
std::size_t deviceColumn(CatalogueDevice device) {
    switch (device) {
    case CatalogueDevice::LargeTablet:
        return 0;
    case CatalogueDevice::Tablet:
        return 1;
    case CatalogueDevice::Phone:
        return 2;
    case CatalogueDevice::SmallPhone:
        return 3;
    }
    return 2;
}

constexpr double kBrandCross[4] = {50, 60, 40, 20};

} // namespace

double crossPosition(CatalogueDevice device, CatalogueMode mode, int digit) {
    const std::size_t column = deviceColumn(device);
    const formats::AdFormat* format = formats::formatForDigit(digit);
    // Brand designs fill a single row, so the digit is ignored; a digit no format has also falls
    // back to the brand-design position.
    if (mode == CatalogueMode::BrandDesigns || !format) return kBrandCross[column];
    return mode == CatalogueMode::AllFormats ? format->catalogueRowWithAll[column]
                                              : format->catalogueRowAlone[column];
}

double stripLength(const DeviceInfo& device, bool brandDesigns, std::size_t items) {
    double length = 0;
    switch (catalogueDeviceFor(device)) {
    case CatalogueDevice::LargeTablet:
        length = brandDesigns ? 718 : 726;
        break;
    case CatalogueDevice::Tablet:
        length = brandDesigns ? 377 : 385;
        break;
    case CatalogueDevice::Phone:
    case CatalogueDevice::SmallPhone: {
        const double height = device.screenSize.height;
        // Phones pick a length from their screen height; at 560 points or less, both tabs use 299.
        if (height > 730)
            length = brandDesigns ? 377 : 386;
        else if (height > 660)
            length = brandDesigns ? 376.5 : 385;
        else if (height > 560)
            length = brandDesigns ? 288 : 296;
        else
            length = 299;
        break;
    }
    }
    // Seventy wallpapers on a tablet give floor(70 / 2.2) = 31, and 31 * 385 = 11935.
    return std::floor(static_cast<double>(items) / 2.2) * length;
}

Size sidePanelSize(CatalogueDevice device) {
    switch (device) {
    case CatalogueDevice::LargeTablet:
        return {124, 370};
    case CatalogueDevice::Tablet:
        return {87, 260};
    case CatalogueDevice::Phone:
        return {70, 210};
    case CatalogueDevice::SmallPhone:
        return {57, 155};
    }
    return {70, 210};
}

double navigationBarHeight(CatalogueDevice device) {
    return device == CatalogueDevice::LargeTablet ? 64 : 44;
}

double entranceCrossOffset(CatalogueDevice device, CatalogueMode mode, int digit) {
    if (mode == CatalogueMode::BrandDesigns) return 0;
    // All the formats enter on the last row.
    if (mode == CatalogueMode::AllFormats) return swipeStops(device).byDigit.back();
    const formats::AdFormat* format = formats::formatForDigit(digit);
    // A digit no format has starts the strip at 0.
    return format ? format->catalogueEntranceAlone[deviceColumn(device)] : 0;
}

std::array<EntranceStep, 3> entranceSteps(bool brandDesigns) {
    // Each step is a duration and an along-offset, and the three are played in order.
    if (brandDesigns) return {{{1.0, 100}, {0.35, -50}, {0.3, 0}}};
    return {{{1.0, -20}, {0.35, -100}, {0.3, -60}}};
}

SwipeStops swipeStops(CatalogueDevice device) {
    SwipeStops stops{};
    const auto byDigit = formats::formatsByDigit();
    for (std::size_t i = 0; i < byDigit.size(); ++i)
        stops.byDigit[i] = byDigit[i]->catalogueSwipeStop[deviceColumn(device)];
    switch (device) {
    case CatalogueDevice::LargeTablet:
        stops.extra = 845;
        break;
    case CatalogueDevice::SmallPhone:
        stops.extra = 485;
        break;
    case CatalogueDevice::Tablet:
    case CatalogueDevice::Phone:
        stops.extra = 515;
        break;
    }
    return stops;
}

std::optional<StripSwipe> rowSwipeForDrag(double dy) {
    // Written as a negation so that a NaN drag is rejected; a drag of exactly 24 points is not a
    // swipe.
    if (!(std::abs(dy) > kRowSwipeDistance)) return std::nullopt;
    return dy > 0 ? StripSwipe::Down : StripSwipe::Up;
}

std::optional<SwipeMove> swipeTarget(CatalogueDevice device, double crossOffset, StripSwipe swipe) {
    const SwipeStops stops = swipeStops(device);
    const auto byDigit = formats::formatsByDigit();
    const std::size_t last = byDigit.size() - 1;
    // The extra stop is only left upward. A downward swipe from it gives nothing unless the extra
    // offset also equals a row's stop.
    if (swipe == StripSwipe::Up && crossOffset == stops.extra)
        return SwipeMove{stops.byDigit[last], byDigit[last]->digit};
    for (std::size_t row = 0; row < byDigit.size(); ++row) {
        // The offsets are compared exactly, so an offset caught between two stops matches no row.
        if (crossOffset != stops.byDigit[row]) continue;
        // A downward swipe from the last row or an upward one from the first gives nothing.
        if (swipe == StripSwipe::Down ? row == last : row == 0) return std::nullopt;
        const std::size_t to = swipe == StripSwipe::Down ? row + 1 : row - 1;
        return SwipeMove{stops.byDigit[to], byDigit[to]->digit};
    }
    return std::nullopt;
}

} // namespace plakio::content
