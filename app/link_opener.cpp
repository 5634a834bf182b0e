#include "app/link_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace sveltara {

void OpenDocument(const QString& address) {
  // The result is deliberately ignored: what the desktop shows on a failure is its own.
  static_cast<void>(QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode)));
}

}  // namespace sveltara
