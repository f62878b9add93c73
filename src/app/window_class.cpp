/*
 * Chooses the device class for a desktop window in one pass over the named devices. The pass
 * tracks the largest screen that fits the window either way up, and the smallest screen overall as
 * the fallback. deviceForWindow takes that class but keeps the current scale and camera.
 */
#include "app/window_class.h"

namespace plakio {

namespace {

bool fitsEitherWayUp(Size screen, Size window) {
    const bool upright = screen.width <= window.width && screen.height <= window.height;
    const bool sideways = screen.height <= window.width && screen.width <= window.height;
    return upright || sideways;
}

double area(Size s) {
    return s.width * s.height;
}

} // namespace

const NamedDevice& namedDeviceForWindow(Size window) {
    const auto& devices = namedDevices();
    const NamedDevice* best = nullptr;
    // Starting from the front entry requires namedDevices to be non-empty.
    const NamedDevice* smallest = &devices.front();
    for (const NamedDevice& d : devices) {
        if (area(d.info.screenSize) < area(smallest->info.screenSize)) smallest = &d;
        if (!fitsEitherWayUp(d.info.screenSize, window)) continue;
        // Only a strictly larger area replaces best, so on a tie the earlier device stays.
        if (!best || area(d.info.screenSize) > area(best->info.screenSize)) best = &d;
    }
    return best ? *best : *smallest;
}

DeviceInfo deviceForWindow(Size window, const DeviceInfo& current) {
    DeviceInfo info = namedDeviceForWindow(window).info;
    info.scale = current.scale;
    info.hasCamera = current.hasCamera;
    return info;
}

} // namespace plakio
