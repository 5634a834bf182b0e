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
#include <array>
#include <cmath>
#include <cstddef>

namespace sveltara {
namespace {

constexpr char kDesignedColour[] = "sveltaraDesignedColour";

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

double Luminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  const auto channel = [](int v) { return kLinear[static_cast<std::size_t>(v & 0xFF)]; };
  return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) + 0.0722 * channel(rgb.blue());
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
