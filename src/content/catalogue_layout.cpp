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
    return CatalogueDevice::Phone;
}

StripMetrics stripMetrics(CatalogueDevice device) {
    switch (device) {
    case CatalogueDevice::LargeTablet:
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
    return metrics.pitch * static_cast<double>(column) + start;
}

namespace {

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

// Rows by digit 1 to 4, columns large tablet, tablet, phone, small phone.
constexpr double kFourFormatCross[4][4] = {
    {-50, 73, 50, 93},
    {110, 158, 135, 160},
    {325, 268, 245, 250},
    {610, 413, 390, 370},
};
constexpr double kSingleFormatCross[4][4] = {
    {93, 73, 50, 93},
    {93, 58, 35, 60},
    {93, 68, 45, 50},
    {93, 113, 90, 70},
};
constexpr double kBrandCross[4] = {50, 60, 40, 20};

bool validDigit(int digit) {
    return digit >= 1 && digit <= 4;
}

} // namespace

double crossPosition(CatalogueDevice device, CatalogueMode mode, int digit) {
    const std::size_t column = deviceColumn(device);
    if (mode == CatalogueMode::BrandDesigns || !validDigit(digit)) return kBrandCross[column];
    const auto row = static_cast<std::size_t>(digit - 1);
    return mode == CatalogueMode::FourFormats ? kFourFormatCross[row][column]
                                              : kSingleFormatCross[row][column];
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
    if (mode == CatalogueMode::FourFormats) return device == CatalogueDevice::LargeTablet ? 515 : 350;
    if (device == CatalogueDevice::LargeTablet || !validDigit(digit)) return 0;
    // By digit 1 to 4.
    constexpr double smallPhone[4] = {73, 39, 30, 50};
    constexpr double other[4] = {10, -5, 5, 50};
    const auto row = static_cast<std::size_t>(digit - 1);
    return device == CatalogueDevice::SmallPhone ? smallPhone[row] : other[row];
}

std::array<EntranceStep, 3> entranceSteps(bool brandDesigns) {
    if (brandDesigns) return {{{1.0, 100}, {0.35, -50}, {0.3, 0}}};
    return {{{1.0, -20}, {0.35, -100}, {0.3, -60}}};
}

SwipeStops swipeStops(CatalogueDevice device) {
    switch (device) {
    case CatalogueDevice::LargeTablet:
        return {{-142, 18, 230, 515}, 845};
    case CatalogueDevice::SmallPhone:
        return {{73, 140, 230, 350}, 485};
    case CatalogueDevice::Tablet:
    case CatalogueDevice::Phone:
        return {{10, 95, 205, 350}, 515};
    }
    return {{10, 95, 205, 350}, 515};
}

std::optional<SwipeMove> swipeTarget(CatalogueDevice device, double crossOffset, StripSwipe swipe) {
    const SwipeStops stops = swipeStops(device);
    if (swipe == StripSwipe::Up && crossOffset == stops.extra) return SwipeMove{stops.byDigit[3], 4};
    for (int digit = 1; digit <= 4; ++digit) {
        if (crossOffset != stops.byDigit[static_cast<std::size_t>(digit - 1)]) continue;
        const int to = swipe == StripSwipe::Down ? digit + 1 : digit - 1;
        if (!validDigit(to)) return std::nullopt;
        return SwipeMove{stops.byDigit[static_cast<std::size_t>(to - 1)], to};
    }
    return std::nullopt;
}

} // namespace plakio::content
