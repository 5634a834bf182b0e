#include "app/result_box.h"

#include <QLineEdit>

#include "app/palette.h"

namespace sveltara {
namespace {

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
