#include "app/whole_pixels.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <cmath>

namespace sveltara {
namespace {

bool IsWhole(qreal value) {
  return std::abs(value - std::round(value)) < 1e-6;
}

// Rides on the table as a child and watches its events.
class WholePixels : public QObject {
 public:
  WholePixels(QTableView* table, int wanted, int least)
      : QObject(table), table_(table), wanted_(wanted), least_(least) {
    ApplyRowHeight();
    table->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != table_) return false;
    if (event->type() == QEvent::ScreenChangeInternal) {
      ApplyRowHeight();
    } else if (event->type() == QEvent::Paint && !IsWhole(table_->devicePixelRatioF())) {
      PaintFrame();
      return true;  // the frame is all the table itself paints; its children draw the rest
    }
    return false;
  }

 private:
  void ApplyRowHeight() const {
    const int height = WholeRowHeight(wanted_, least_, table_->devicePixelRatioF());
    table_->verticalHeader()->setMinimumSectionSize(std::min(height, least_));
    table_->verticalHeader()->setDefaultSectionSize(height);
  }

  void PaintFrame() const {
    QPainter painter(table_);
    // From here on coordinates are the device's own pixels.
    painter.resetTransform();
    const QTransform toDevice = painter.deviceTransform();
    painter.setWorldTransform(toDevice.inverted());
    const QRectF area = toDevice.mapRect(QRectF(table_->rect()));
    // The pixels Qt gives the table: its edges rounded, half a pixel up. The viewport
    // begins a whole logical pixel (more than one device pixel) inside them.
    const auto pixel = [](qreal edge) { return static_cast<int>(std::floor(edge + 0.5)); };
    const QRect pixels(QPoint(pixel(area.left()), pixel(area.top())),
                       QPoint(pixel(area.right()) - 1, pixel(area.bottom()) - 1));
    QStyleOptionFrame option;
    option.initFrom(table_);
    option.rect = pixels;
    option.frameShape = table_->frameShape();
    option.lineWidth = table_->lineWidth();
    option.midLineWidth = table_->midLineWidth();
    if (table_->frameShadow() == QFrame::Sunken) option.state |= QStyle::State_Sunken;
    if (table_->frameShadow() == QFrame::Raised) option.state |= QStyle::State_Raised;
    table_->style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, table_);
  }

  QTableView* table_;
  int wanted_;
  int least_;
};

}  // namespace

int WholeRowHeight(int wanted, int least, qreal devicePixelRatio) {
  for (int height = wanted; height >= least; --height) {
    if (IsWhole(height * devicePixelRatio)) return height;
  }
  for (int height = wanted + 1; height <= wanted + 2; ++height) {
    if (IsWhole(height * devicePixelRatio)) return height;
  }
  return wanted;
}

void KeepOnWholePixels(QTableView* table, int wantedRowHeight, int leastRowHeight) {
  new WholePixels(table, wantedRowHeight, leastRowHeight);
}

}  // namespace sveltara
