#include "app/result_box.h"

#include <QLineEdit>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace sveltara {
namespace {

// Each 8-bit sRGB channel value made linear, worked out by the compiler: the first call of
// the maths library's pow at start-up pages in about 200 KiB of it.
constexpr std::array<double, 256> kLinear = [] {
  std::array<double, 256> linear{};
  for (std::size_t i = 0; i < linear.size(); ++i) {
    const double v = static_cast<double>(i) / 255.0;
    linear[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  }
  return linear;
}();

double Luminance(const QColor& color) {
  const QColor rgb = color.toRgb();
  const auto channel = [](int v) { return kLinear[static_cast<std::size_t>(v & 0xFF)]; };
  return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) + 0.0722 * channel(rgb.blue());
}

QColor Blend(const QColor& from, const QColor& to, double share) {
  const auto mix = [share](int a, int b) {
    return static_cast<int>(a + (b - a) * share + 0.5);  // never negative
  };
  return {mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue())};
}

// The greyest text on `face` that keeps the contrast: the page's own text colour moved
// toward the face in small steps. Where even that colour falls short, it is kept as is.
QColor GreyedText(const QColor& text, const QColor& face) {
  constexpr double kContrast = 5.5;
  constexpr int kSteps = 64;
  QColor chosen = text;
  for (int step = 1; step < kSteps; ++step) {
    const QColor candidate = Blend(text, face, static_cast<double>(step) / kSteps);
    if (ContrastRatio(candidate, face) < kContrast) break;
    chosen = candidate;
  }
  return chosen;
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette ResultBoxPalette(const QPalette& page) {
  QPalette palette = page;
  for (const QPalette::ColorGroup group :
       {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const QColor face = page.color(group, QPalette::Window);
    palette.setColor(group, QPalette::Base, face);
    palette.setColor(group, QPalette::Text, GreyedText(page.color(group, QPalette::Text), face));
  }
  return palette;
}

void ShowAsResultBox(QLineEdit* box) {
  box->setReadOnly(true);
  const QWidget* page = box->parentWidget();
  QPalette palette = ResultBoxPalette(page != nullptr ? page->palette() : box->palette());
  // Only the two roles are the box's own; the rest still follows the page.
  palette.setResolveMask(0);
  for (const QPalette::ColorGroup group :
       {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Base));
    palette.setColor(group, QPalette::Text, palette.color(group, QPalette::Text));
  }
  box->setPalette(palette);
}

}  // namespace sveltara
