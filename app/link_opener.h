#pragma once
// Hands an address to the desktop, which opens it with the program registered for it
// (as a rule the web browser). Whether that works is the desktop's business.
#include <QString>

namespace sveltara {

void OpenDocument(const QString& address);

}  // namespace sveltara
