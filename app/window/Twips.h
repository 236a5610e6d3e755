// Twips and Qt's device-independent pixels: 15 twips to a pixel.
#pragma once

#include <QRect>
#include <cmath>

namespace Twips {

constexpr double kPerPixel = 15.0;

inline int toPixels(double twips) {
    return static_cast<int>(std::lround(twips / kPerPixel));
}

inline double fromPixels(int pixels) {
    return pixels * kPerPixel;
}

inline QRect rect(double left, double top, double width, double height) {
    return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
}

} // namespace Twips
