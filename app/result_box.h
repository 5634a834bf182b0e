#pragma once
// The boxes that show a result. The design draws them as disabled boxes, greyed on the
// button face; disabled, they could neither take the focus nor be read by a screen reader,
// and their grey text was about 2:1 on the face. They are read-only instead, keep the
// greyed face, and draw their text in a grey that stays readable on it.
#include <QColor>
#include <QPalette>

class QLineEdit;

namespace sveltara {

// A result box's palette under `page`'s (the palette of the page it stands on): the page's
// face as its background and, in each colour group, the page's text colour blended toward
// the face as far as a contrast of 5.5:1 allows (4.5:1 is the least for small text).
QPalette ResultBoxPalette(const QPalette& page);

// Makes `box` a result box: read-only, and drawn with ResultBoxPalette of its parent's
// palette. Call again when that palette changes.
void ShowAsResultBox(QLineEdit* box);

}  // namespace sveltara
