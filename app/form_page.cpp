#include "app/form_page.h"

#include <QFontDatabase>
#include <QStringList>

namespace sveltara {

QFont FormFont() {
  static const QStringList families = [] {
    // Named alone when it is there: every further family makes Qt sort all installed fonts
    // into a fallback list at start-up. Characters FreeSans lacks still find a font
    // through the system's own fallback.
    const QString freeSans = QStringLiteral("FreeSans");
    if (QFontDatabase::hasFamily(freeSans)) return QStringList{freeSans};
    return QStringList{freeSans, QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                       QStringLiteral("Helvetica")};
  }();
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
