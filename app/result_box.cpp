#include "app/result_box.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace sveltara {
namespace {

double Luminance(const QColor& color) {
  const auto channel = [](double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = color.toRgb();
  return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
         0.0722 * channel(rgb.blueF());
}

QColor Blend(const QColor& from, const QColor& to, double share) {
  const auto mix = [share](int a, int b) {
    return static_cast<int>(std::lround(a + (b - a) * share));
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
