#pragma once
// The families the window's font names, which differ by platform (form_font_*.cpp).
#include <QStringList>

namespace sveltara {

QStringList FormFontFamilies();

}  // namespace sveltara
