#include <QFontDatabase>

#include "app/form_font.h"

namespace sveltara {

QStringList FormFontFamilies() {
  // Windows has the font the layout was drawn for (its font mapper serves it from Microsoft
  // Sans Serif at this size). Wine and stripped-down systems may lack it; there FreeSans,
  // which fits the layout best of the others, stands in as on Linux.
  const QString designed = QStringLiteral("MS Sans Serif");
  if (QFontDatabase::hasFamily(designed)) return QStringList{designed};
  return QStringList{QStringLiteral("FreeSans"), QStringLiteral("Liberation Sans"),
                     QStringLiteral("Arial")};
}

}  // namespace sveltara
