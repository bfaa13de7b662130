#pragma once

#include <QColor>
#include <QRect>

#include <cmath>
#include <cstdint>

// Places and sizes of the window design are in twips: 15 to the pixel at 96 dots per inch.
inline constexpr int TwipsPerPixel = 15;

inline int TwipsToPixels(int twips) { return static_cast<int>(std::lround(twips / double(TwipsPerPixel))); }
inline int PixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

// A place and size in twips, as the window design gives it.
struct TwipsRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    QRect ToPixels() const {
        return {TwipsToPixels(Left), TwipsToPixels(Top), TwipsToPixels(Width), TwipsToPixels(Height)};
    }
};

// The window's colours are written 0xBBGGRR, blue in the high byte.
inline QColor ColourFromBgr(uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
inline uint32_t BgrFromColour(const QColor& c) {
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}
