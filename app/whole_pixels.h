#pragma once
// A table drawn whole at a fractional scale factor (125 %, 150 %). Qt places a widget at
// logical pixels, which there fall between device pixels: the style's one-pixel frame lands
// on a pixel that the table's own viewport then covers (the right and bottom edges vanish),
// and 13-pixel rows become 16.25 device pixels, so the grid lines fall 16 or 17 pixels
// apart and come out one or two pixels thick.
#include <QtGlobal>

class QTableView;

namespace sveltara {

// The row height nearest `wanted`, no less than `least`, that is a whole number of device
// pixels at `devicePixelRatio`; `wanted` where none within two pixels above is. Example: 13
// at a ratio of 1 or 2, 12 at 1.25 and 1.5 (15 and 18 device pixels).
int WholeRowHeight(int wanted, int least, qreal devicePixelRatio);

// Gives `table` rows of WholeRowHeight(wanted, least, its ratio), again whenever it moves to
// a screen of another scale, and at a fractional ratio draws its frame on the outermost
// device pixels that it alone covers, in the style's own colours. At a whole ratio the
// style draws it as ever.
void KeepOnWholePixels(QTableView* table, int wantedRowHeight, int leastRowHeight);

}  // namespace sveltara
