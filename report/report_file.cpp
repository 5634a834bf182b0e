#include "report/report_file.h"

#include <QDir>
#include <QSaveFile>
#include <QStringEncoder>

namespace sveltara {

EFCreateError::EFCreateError(const QString& path, const QString& reason)
    : Exception("Cannot create file " + QDir::toNativeSeparators(path).toStdString()),
      reason_(reason) {}

EWriteError::EWriteError(const QString& reason)
    : Exception("Stream write error"), reason_(reason) {}

QByteArray ReportBytes(const ReportLines& lines) {
  QStringEncoder encode(QStringConverter::System);
  QByteArray bytes;
  for (const std::string& line : lines) {
    bytes += encode(QString::fromStdString(line));
    bytes += "\r\n";
  }
  return bytes;
}

void WriteReport(const ReportLines& lines, const QString& path) {
  const QByteArray bytes = ReportBytes(lines);
  QSaveFile file(path);
  // Without QIODevice::Text: the CR LF bytes are already in place on every system.
  if (!file.open(QIODevice::WriteOnly)) {
    throw EFCreateError(path, file.errorString());
  }
  // commit() does not report a failure of its own final flush, so every step is checked
  // here, and the reason is taken before cancelWriting() replaces it.
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    throw EWriteError(reason);
  }
  if (!file.commit()) {
    // The last sync may still fail; otherwise the finished file could not take the place
    // of the target, which is then as untouched as if it could not be created.
    if (file.error() == QFileDevice::RenameError) throw EFCreateError(path, file.errorString());
    throw EWriteError(file.errorString());
  }
}

}  // namespace sveltara
