#pragma once
// Looking at the files a report write leaves.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <string>

namespace sveltara::testing {

// A file's whole content, or "<missing>".
inline std::string Contents(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll().toStdString();
}

// Every name in `folder`, hidden ones included: a stray temporary file shows here.
inline QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

}  // namespace sveltara::testing
