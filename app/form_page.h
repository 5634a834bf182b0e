#pragma once
// The window's font, and the pages of its tab widget, which carry that font from the start.
#include <QFont>
#include <QWidget>

namespace sveltara {

// The layout was drawn for a narrow 11-pixel sans-serif, which Windows has. Elsewhere, at
// that size FreeSans is the closest fit: every caption ends before the box beside it.
// Liberation Sans, Arial and Helvetica (a pixel wider on the longest captions) stand in
// where it is missing (form_font_*.cpp).
QFont FormFont();

// A page of the window's tab widget. uic builds each page without a parent, so a page takes
// the window's font itself: otherwise everything on it would first be laid out and measured
// in the default font, a family (in bold too) that the window never shows, and then again
// once the page joins the window. No Q_OBJECT: to Qt it remains a plain QWidget page.
class FormPage : public QWidget {
 public:
  explicit FormPage(QWidget* parent = nullptr);
};

}  // namespace sveltara
