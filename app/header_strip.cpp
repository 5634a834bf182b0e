/*
 * Paints a caption as a single column-header section, leaving both the look and the preferred size
 * to the widget's current style.
 */
#include "app/header_strip.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

namespace sveltara {

HeaderStrip::HeaderStrip(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
}

void HeaderStrip::setText(const QString& text) {
  text_ = text;
  update();
}

QSize HeaderStrip::sizeHint() const {
  QStyleOptionHeader option;
  option.initFrom(this);
  option.text = text_;
  return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}

void HeaderStrip::paintEvent(QPaintEvent*) {
  QStyleOptionHeader option;
  option.initFrom(this);
  // initFrom fills in only what widgets have in common, such as rectangle, palette and enabled
  // state; the header's own fields have to be set here.
  option.state |= QStyle::State_Raised | QStyle::State_Horizontal;
  option.orientation = Qt::Horizontal;
  // With no neighbouring section, a style that joins adjacent headers can treat both ends as outer
  // edges.
  option.position = QStyleOptionHeader::OnlyOneSection;
  option.section = 0;
  option.text = text_;
  option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  QPainter painter(this);
  style()->drawControl(QStyle::CE_Header, &option, &painter, this);
}

}  // namespace sveltara
