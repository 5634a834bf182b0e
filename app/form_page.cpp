#include "app/form_page.h"

namespace sveltara {

QFont FormFont() {
  QFont font;
  font.setFamilies({QStringLiteral("FreeSans"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Arial"), QStringLiteral("Helvetica")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

FormPage::FormPage(QWidget* parent) : QWidget(parent) {
  setFont(FormFont());
}

}  // namespace sveltara
