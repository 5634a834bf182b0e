#pragma once
// Text colours that stay readable on whatever palette the desktop gives: light or dark, on
// every platform. The window follows the system's palette; the design's own colours (the
// captions' navy, red, maroon, teal and blue) are kept where they read well enough and
// otherwise shaded toward the text colour's side until they do.
#include <QColor>
#include <QPalette>

class QTabWidget;
class QWidget;

namespace sveltara {

// Small text needs this contrast against its background (WCAG 2, level AA).
inline constexpr double kReadableContrast = 4.5;

// The contrast ratio of two colours, from 1 (none) to 21 (black on white), by their relative
// luminance in sRGB.
double ContrastRatio(const QColor& a, const QColor& b);

// `colour` itself where it reads at least `ratio`:1 on `background`; otherwise the least
// shade of it toward black (on a light background) or toward white (on a dark one) that
// does. Black on #EFEFEF reads 17:1 and white on #000 21:1, so the shading always ends.
// Example: red (255,0,0), 3.5:1 on #EFEFEF, becomes (212,0,0).
QColor ReadableOn(const QColor& colour, const QColor& background, double ratio = kReadableContrast);

// Whether the palette draws light text on a dark window.
bool IsDark(const QPalette& palette);

// Shows a label's text in its designed colour, or in the readable shade of it on
// `background`, the colour behind the label. The designed colour stays with the label, so
// that after a palette change the shade is taken again from the design.
void SetCaptionColour(QWidget* label, const QColor& designed, const QColor& background);

// The designed colour of a caption that SetCaptionColour coloured, or an invalid colour.
QColor DesignedCaptionColour(const QWidget* label);

// The colour the style of `tabs` paints behind its pages under `palette` (Fusion's is
// lighter than the window's; another style's may be a theme's), taken from a small
// rendering of its frame.
QColor PageBackground(const QTabWidget* tabs, const QPalette& palette);

}  // namespace sveltara
