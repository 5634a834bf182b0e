#pragma once
// The golden report files, the window texts they were written for, and looking at files.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <ostream>
#include <string>

#include "report/report.h"

// GoogleTest finds this by argument-dependent lookup: QString shows as its text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace sveltara::testing {

// The date the golden files were written with.
inline const QString kGoldenDate = QStringLiteral("12/14/2024");

// The texts right after start, before any calculation.
inline ReportValues DefaultValues() {
  ReportValues v;
  v.date = kGoldenDate;
  v.weight = QStringLiteral("62");
  v.height = QStringLiteral("175");
  v.bandRange = QStringLiteral("< 15.0");
  v.bandResult = QStringLiteral("Very severely underweight");
  v.wrist = QStringLiteral("16");
  v.ankle = QStringLiteral("23");
  v.legsLength = QStringLiteral("88");
  v.firstTabCaption = QStringLiteral("Body Mass Index (BMI)");
  v.windowCaption = QStringLiteral("Sveltara 1.1");
  v.productPageUrl = QStringLiteral("https://www.example.com/sveltara/");
  return v;
}

// The same after both calculations of the defaults.
inline ReportValues CalculatedValues() {
  ReportValues v = DefaultValues();
  v.bmi = QStringLiteral("20,2");
  v.bandRange = QStringLiteral("18.5 - 25");
  v.bandResult = QStringLiteral("Normal weight");
  v.idealWeight = QStringLiteral("68,5");
  v.advice = QStringLiteral("You have to add 6.5 kg.");
  return v;
}

// The lines of `layout` built from `values`.
inline QStringList Lines(ReportLayout layout, const ReportValues& values) {
  QStringList lines;
  BuildReport(layout, values, lines);
  return lines;
}

// The bytes of golden file `name` ("defaults.txt", "calculated.html", ...), with the date
// replaced by `date` when one is given.
inline QByteArray Golden(const char* name, const QString& date = QString()) {
  QFile file(QStringLiteral(SVELTARA_GOLDEN_DIR "/") + QString::fromLatin1(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes = file.readAll();
  if (!date.isEmpty()) bytes.replace(kGoldenDate.toUtf8(), date.toUtf8());
  return bytes;
}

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
