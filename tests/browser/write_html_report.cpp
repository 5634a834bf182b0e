// Writes an HTML report whose values are typed markup to the path in argv[1], and prints
// the values it used as one JSON object on stdout, so the browser check compares against
// exactly what went into the file.
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cstddef>
#include <cstdio>

#include "golden.h"
#include "report/report.h"
#include "report/report_file.h"

namespace {

using sveltara::ReportValues;

ReportValues HostileValues() {
  ReportValues v = sveltara::testing::CalculatedValues();
  v.weight = "<b>62</b>";
  // Typed entity text must reach the page as these six characters, not as "<175>".
  v.height = "&lt;175&gt;";
  // The band captions keep a bare "<" before a space; it must still read as text.
  const ReportValues defaults = sveltara::testing::DefaultValues();
  v.bandRange = defaults.bandRange;
  v.bandResult = defaults.bandResult;
  v.wrist = "16 & \"17\"";
  v.ankle = "a<b";
  // Unescaped, an unclosed element would take in everything after it.
  v.legsLength = "<i>88";
  v.idealWeight = "68,5 > 60 >";
  // The script changes the title if it ever runs; the comment would hide the rest of the page.
  v.advice = "</td></tr></table><script>document.title='x'</script><!-- rest";
  return v;
}

QJsonObject ToJson(const ReportValues& v) {
  return QJsonObject{
      {QStringLiteral("date"), QString::fromStdString(v.date)},
      {QStringLiteral("weight"), QString::fromStdString(v.weight)},
      {QStringLiteral("height"), QString::fromStdString(v.height)},
      {QStringLiteral("bmi"), QString::fromStdString(v.bmi)},
      {QStringLiteral("bandRange"), QString::fromStdString(v.bandRange)},
      {QStringLiteral("bandResult"), QString::fromStdString(v.bandResult)},
      {QStringLiteral("wrist"), QString::fromStdString(v.wrist)},
      {QStringLiteral("ankle"), QString::fromStdString(v.ankle)},
      {QStringLiteral("legsLength"), QString::fromStdString(v.legsLength)},
      {QStringLiteral("idealWeight"), QString::fromStdString(v.idealWeight)},
      {QStringLiteral("advice"), QString::fromStdString(v.advice)},
      {QStringLiteral("firstTabCaption"), QString::fromStdString(v.firstTabCaption)},
      {QStringLiteral("windowCaption"), QString::fromStdString(v.windowCaption)},
      {QStringLiteral("productPageUrl"), QString::fromStdString(v.productPageUrl)},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_html_report FILE\n");
    return 2;
  }
  const ReportValues values = HostileValues();
  sveltara::ReportLines lines;
  sveltara::BuildReport(sveltara::ReportLayout::Html, values, lines);
  try {
    sveltara::WriteReport(lines, QString::fromLocal8Bit(argv[1]));
  } catch (const sveltara::EFCreateError& error) {
    std::fprintf(stderr, "write_html_report: %s: %s\n", error.what(), qPrintable(error.Reason()));
    return 1;
  } catch (const sveltara::EWriteError& error) {
    std::fprintf(stderr, "write_html_report: %s: %s\n", error.what(), qPrintable(error.Reason()));
    return 1;
  }
  const QByteArray json = QJsonDocument(ToJson(values)).toJson(QJsonDocument::Compact);
  std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
  std::fputc('\n', stdout);
  return 0;
}
