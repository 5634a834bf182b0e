/*
 * Builds the 11-pixel window font from a family list looked up once per process, and applies it as
 * each page is constructed.
 */
#include "app/form_page.h"

#include "app/form_font.h"

namespace sveltara {

QFont FormFont() {
  static const QStringList families = FormFontFamilies();
  QFont font;
  font.setFamilies(families);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

FormPage::FormPage(QWidget* parent) : QWidget(parent) {
  setFont(FormFont());
}

}  // namespace sveltara
