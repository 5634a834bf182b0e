#pragma once
// Edit boxes whose typed limit binds the user only. QLineEdit's maxLength also cuts texts
// that the program sets; here a text set by the program is kept whole, and the user can
// shorten it but not lengthen it until it is back within the limit.
#include <QString>

class QLineEdit;

namespace sveltara {

// Takes the box's current maxLength as its typed limit. Call once per box, at start.
void InstallTypedLimit(QLineEdit* box);

// Replaces the box's whole text, never cut to the typed limit.
void SetEditText(QLineEdit* box, const QString& text);

// The typed limit of a box set up by InstallTypedLimit (its maxLength otherwise).
int TypedLimit(const QLineEdit* box);

}  // namespace sveltara
