#pragma once
// What assistive technology needs and the widgets do not say by themselves.
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace sveltara {

// Gives the program's edit boxes an accessible interface of our own. Qt 6.4's reports each
// character as a text attribute run that ends where it starts, and Orca, which builds a
// box's line from those runs, then drops the last character ("62" is read as "6"). Ours
// reports the whole text as one run. Call before any edit box is made.
void InstallAccessibleEditBoxes();

// Keeps an empty `box` from reporting its cursor as it takes the focus by Tab. Qt reports
// it before the focus, and Orca, taking that report for the focus, then says nothing of the
// box (an empty result box would be a silent tab stop).
void SkipEmptySelectAllOnTab(QLineEdit* box);

// Presents `label` to screen readers as a link: the link role, its text as the name, and a
// press action that runs `press`, so the link can be followed without a mouse. Call it
// before anything has asked for the label's accessible interface.
void MakeAccessibleLink(QLabel* label, std::function<void()> press);

// Has a screen reader say `text` now. Qt 6.4 has no announcement: the text becomes the
// accessible description of the widget that has the focus in `speaker`'s window (of
// `speaker` itself where none has), a change that Orca speaks for the focused widget. The
// focus does not move; the widget's own description comes back when it loses the focus.
void Announce(QWidget* speaker, const QString& text);

}  // namespace sveltara
