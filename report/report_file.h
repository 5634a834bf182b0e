#pragma once
// The byte form of a report and writing it to a file.
#include <QByteArray>
#include <QString>
#include <string>

#include "calc/errors.h"
#include "report/report.h"

namespace sveltara {

// The file could not be created, opened or put in place; nothing at the path changed.
class EFCreateError : public Exception {
 public:
  EFCreateError(const QString& path, const QString& reason);
  // What the system said, for diagnosis; the message shown stays fixed.
  const QString& Reason() const { return reason_; }

 private:
  QString reason_;
};

// The file was opened but the report did not reach it whole; nothing at the path changed.
class EWriteError : public Exception {
 public:
  explicit EWriteError(const QString& reason);
  const QString& Reason() const { return reason_; }

 private:
  QString reason_;
};

// Each line followed by CR LF, nothing else: no byte-order mark, no extra line. Text is
// encoded in the system's 8-bit code page where there is one, UTF-8 otherwise (the same
// bytes as ReportBytesUtf8 there, and as ReportBytesCp1252 under code page 1252).
QByteArray ReportBytes(const ReportLines& lines);

// Writes the report to `path`, replacing a file of that name without a question. The write
// goes to a new file beside the target that is renamed over it only once every byte has
// reached the disk, so a failure leaves an existing file exactly as it was and leaves no
// partial file behind. Throws EFCreateError or EWriteError.
void WriteReport(const ReportLines& lines, const QString& path);

}  // namespace sveltara
