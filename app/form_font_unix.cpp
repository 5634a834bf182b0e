#include <QFontDatabase>

#include "app/form_font.h"

namespace sveltara {

QStringList FormFontFamilies() {
  // Named alone when it is there: every further family makes Qt sort all installed fonts
  // into a fallback list at start-up. Characters FreeSans lacks still find a font
  // through the system's own fallback.
  const QString freeSans = QStringLiteral("FreeSans");
  if (QFontDatabase::hasFamily(freeSans)) return QStringList{freeSans};
  return QStringList{freeSans, QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                     QStringLiteral("Helvetica")};
}

}  // namespace sveltara
