#include "app/palette.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace sveltara {
namespace {

constexpr char kDesignedColour[] = "sveltaraDesignedColour";

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

// `colour` moved `step` of the way to `target`, channel by channel.
QColor Mix(const QColor& colour, const QColor& target, double step) {
  const auto channel = [step](int from, int to) {
    return static_cast<int>(std::lround(from + (to - from) * step));
  };
  const QColor a = colour.toRgb(), b = target.toRgb();
  return {channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue())};
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& colour, const QColor& background, double ratio) {
  if (ContrastRatio(colour, background) >= ratio) return colour;
  // Toward whichever end lies farther from the background: it has the room.
  const QColor end = Luminance(background) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
  // The least step that reads, to 1/256: the contrast grows with the step.
  double low = 0.0, high = 1.0;
  for (int i = 0; i < 8; ++i) {
    const double middle = (low + high) / 2;
    (ContrastRatio(Mix(colour, end, middle), background) >= ratio ? high : low) = middle;
  }
  return Mix(colour, end, high);
}

bool IsDark(const QPalette& palette) {
  return Luminance(palette.color(QPalette::Window)) <
         Luminance(palette.color(QPalette::WindowText));
}

void SetCaptionColour(QWidget* label, const QColor& designed, const QColor& background) {
  label->setProperty(kDesignedColour, designed);
  const QColor shown = ReadableOn(designed, background);
  QPalette palette = label->palette();
  if (palette.color(QPalette::Active, QPalette::WindowText) == shown &&
      palette.color(QPalette::Inactive, QPalette::WindowText) == shown &&
      palette.isBrushSet(QPalette::Active, QPalette::WindowText)) {
    return;
  }
  palette.setColor(QPalette::Active, QPalette::WindowText, shown);
  palette.setColor(QPalette::Inactive, QPalette::WindowText, shown);
  label->setPalette(palette);
}

QColor DesignedCaptionColour(const QWidget* label) {
  return label->property(kDesignedColour).value<QColor>();
}

QColor PageBackground(const QTabWidget* tabs, const QPalette& palette) {
  // Large enough for any style's border and rounded corners to stay clear of the middle.
  constexpr int kSide = 32;
  QStyleOptionTabWidgetFrame option;
  option.initFrom(tabs);
  option.palette = palette;
  option.rect = QRect(0, 0, kSide, kSide);
  option.shape = tabs->tabBar()->shape();
  option.lineWidth = tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
  QImage image(kSide, kSide, QImage::Format_RGB32);
  image.fill(palette.color(QPalette::Window));
  {
    QPainter painter(&image);
    tabs->style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, tabs);
  }
  return image.pixelColor(kSide / 2, kSide / 2);
}

}  // namespace sveltara
