#pragma once
// What assistive technology needs and the widgets do not say by themselves.
#include <functional>

class QLabel;

namespace sveltara {

// Presents `label` to screen readers as a link: the link role, its text as the name, and a
// press action that runs `press`, so the link can be followed without a mouse. Call it
// before anything has asked for the label's accessible interface.
void MakeAccessibleLink(QLabel* label, std::function<void()> press);

}  // namespace sveltara
