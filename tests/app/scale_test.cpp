// The band table as the window shows it at a scale factor, given as the first argument
// (1.25 for 125 %): its frame is whole on all four sides and its rows are evenly spaced.
// Read from the pixels of a picture of the window, at the points where a fault shows.
#include <QImage>
#include <QTableWidget>
#include <cmath>
#include <vector>

#include "tests/app/window_fixture.h"

namespace sveltara::testing {
namespace {

// A pixel of the table's lines (frame, grid) rather than of its white cells.
bool IsLine(const QImage& image, int x, int y, const QColor& base) {
  return qGray(image.pixel(x, y)) < qGray(base.rgb()) - 24;
}

// The share of the pixels from `from` to `to` (inclusive) along a column or row that are
// line pixels.
double LineShare(const QImage& image, const QColor& base, bool column, int at, int from, int to) {
  int lines = 0;
  for (int i = from; i <= to; ++i) {
    if (column ? IsLine(image, at, i, base) : IsLine(image, i, at, base)) ++lines;
  }
  return static_cast<double>(lines) / (to - from + 1);
}

// The device pixels (columns or rows) whose centres lie on the edge at `edge` or up to 2.5
// pixels inside it, the table lying on the side `inward` (+1 or -1): a frame of one logical
// pixel covers one of them at any scale up to 200 %, where the style draws its line one
// device pixel in from the edge.
std::vector<int> PixelsInside(double edge, int inward) {
  std::vector<int> pixels;
  for (int p = static_cast<int>(std::floor(edge)) - 3; p <= static_cast<int>(edge) + 3; ++p) {
    const double inside = (p + 0.5 - edge) * inward;
    if (inside >= 0 && inside <= 2.5) pixels.push_back(p);
  }
  return pixels;
}

struct Line {
  int start;
  int thickness;
};

class ScaleTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    list = Find<QTableWidget>("ListViewBMI");
    shown = form->grab().toImage();
    ratio = shown.devicePixelRatio();
    base = list->palette().color(QPalette::Base);
  }

  // A logical rectangle of the window in device pixels, unrounded.
  QRectF OnDevice(const QWidget* widget) const {
    const QPoint at = widget->mapTo(form.get(), QPoint(0, 0));
    return {at.x() * ratio, at.y() * ratio, widget->width() * ratio, widget->height() * ratio};
  }

  QTableWidget* list = nullptr;
  QImage shown;
  qreal ratio = 1;
  QColor base;
};

TEST_F(ScaleTest, BandTableFrameIsWholeOnAllFourSides) {
  const QRectF table = OnDevice(list);
  SCOPED_TRACE(::testing::Message() << "scale " << ratio);
  const int top = static_cast<int>(std::ceil(table.top())) + 2;
  const int bottom = static_cast<int>(std::floor(table.bottom())) - 3;
  const int left = static_cast<int>(std::ceil(table.left())) + 2;
  const int right = static_cast<int>(std::floor(table.right())) - 3;
  const struct {
    const char* side;
    double edge;
    int inward;
    bool column;
  } sides[] = {
      {"left", table.left(), 1, true},
      {"right", table.right(), -1, true},
      {"top", table.top(), 1, false},
      {"bottom", table.bottom(), -1, false},
  };
  for (const auto& side : sides) {
    double best = 0;
    for (int at : PixelsInside(side.edge, side.inward)) {
      best = std::max(best, side.column ? LineShare(shown, base, true, at, top, bottom)
                                        : LineShare(shown, base, false, at, left, right));
    }
    EXPECT_GE(best, 0.95) << "the " << side.side << " edge of the frame, at " << side.edge;
  }
}

TEST_F(ScaleTest, BandTableRowsAreEvenlySpacedWithLinesOfOneThickness) {
  const QRectF cells = OnDevice(list->viewport());
  SCOPED_TRACE(::testing::Message() << "scale " << ratio);
  // Across both columns, short of the strip right of the last one.
  const int from = static_cast<int>(std::ceil(cells.left())) + 1;
  const int to = static_cast<int>(std::floor(cells.left() + (60 + 154) * ratio)) - 2;
  std::vector<Line> lines;
  for (int y = static_cast<int>(std::ceil(cells.top()));
       y < static_cast<int>(std::floor(cells.bottom())); ++y) {
    if (LineShare(shown, base, false, y, from, to) < 0.9) continue;
    if (!lines.empty() && lines.back().start + lines.back().thickness == y) {
      ++lines.back().thickness;
    } else {
      lines.push_back({y, 1});
    }
  }
  ASSERT_EQ(lines.size(), 8u) << "a grid line under each of the eight bands";
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].thickness, lines[0].thickness) << "line " << i;
    EXPECT_EQ(lines[i].start - lines[i - 1].start, lines[1].start - lines[0].start) << "row " << i;
  }
}

}  // namespace
}  // namespace sveltara::testing

// The scale must be set before the application starts; Wine passes no QT_* variables, so
// it comes as an argument.
int main(int argc, char** argv) {
  if (argc > 1 && argv[1][0] != '-') {
    qputenv("QT_SCALE_FACTOR", argv[1]);
    --argc;
    ++argv;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("LC_ALL")) qputenv("LC_ALL", "C.UTF-8");
  QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
