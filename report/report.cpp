#include "report/report.h"

#include <QDate>
#include <QLocale>

namespace sveltara {
namespace {

QString Spaces(qsizetype count) {
  return QString(count, QLatin1Char(' '));
}

QString Rule() {
  return QString(43, QLatin1Char('-'));
}

QString BandText(const ReportValues& v) {
  return v.bandRange + QStringLiteral(" (") + v.bandResult + QStringLiteral(")");
}

void BuildText(const ReportValues& v, QStringList& lines) {
  lines << QStringLiteral("Date: ") + v.date  //
        << Spaces(30)                         //
        << QStringLiteral("Body Mass Index (BMI) Results: ") << Spaces(31)
        << QStringLiteral("Your Weight (kg): ") + v.weight
        << QStringLiteral("Your Height (cm): ") + v.height
        << QStringLiteral("Body Mass Index: ") + v.bmi
        << QStringLiteral("Body Mass Result: ") + BandText(v) << Spaces(31) << Rule() << Spaces(31)
        << QStringLiteral("Sveltara Results: ") << Spaces(31)
        << QStringLiteral("Your Wrist (cm): ") + v.wrist
        << QStringLiteral("Your Ankle (cm): ") + v.ankle
        << QStringLiteral("Leg Length (cm): ") + v.legsLength
        << QStringLiteral("Sveltara: ") + v.idealWeight
        << QStringLiteral("Sveltara Result: ") + v.advice << Spaces(31) << Rule() << Spaces(31)
        << QStringLiteral("Report was made with ") + v.windowCaption << v.productPageUrl;
}

QString ValueRow(const char* label, const QString& value) {
  return QStringLiteral("<tr bgcolor=linen><td>") + QLatin1String(label) +
         QStringLiteral("</td><td>") + HtmlEscaped(value) + QStringLiteral("</td></tr>");
}

QString HeadingRow(const char* heading) {
  return QStringLiteral("<tr bgcolor=wheat><td align=center colspan=2><b>") +
         QLatin1String(heading) + QStringLiteral("</b></td>");
}

void BuildHtml(const ReportValues& v, QStringList& lines) {
  lines << QStringLiteral("<html>") << QStringLiteral("<head>")
        << QStringLiteral("<title>Sveltara Results: ") + HtmlEscaped(v.firstTabCaption) +
               QStringLiteral("</title>")
        << QStringLiteral("</head>") << QStringLiteral("<body>")
        << QStringLiteral("<p>Sveltara Results (") + HtmlEscaped(v.date) + QStringLiteral("):")
        << QStringLiteral("<p><table bgcolor=gray cellpadding=5 cellspacing=1>")
        << HeadingRow("Body Mass Index (BMI) Results:") << ValueRow("Your Weight (kg):", v.weight)
        << ValueRow("Your Height (cm):", v.height) << ValueRow("Body Mass Index:", v.bmi)
        << ValueRow("Body Mass Result:", BandText(v)) << HeadingRow("Sveltara Results:")
        << ValueRow("Your Wrist (cm):", v.wrist) << ValueRow("Your Ankle (cm):", v.ankle)
        << ValueRow("Leg Length (cm):", v.legsLength)
        << ValueRow("Sveltara (kg):", v.idealWeight)
        // This one label has no colon in the report format.
        << ValueRow("Sveltara Result", v.advice) << QStringLiteral("</table>")
        << QStringLiteral("<p>Report was made with <a href=") + HtmlEscaped(v.productPageUrl) +
               QStringLiteral(">") + HtmlEscaped(v.windowCaption) + QStringLiteral("</a>")
        << QStringLiteral("</body>") << QStringLiteral("</html>");
}

}  // namespace

void BuildReport(ReportLayout layout, const ReportValues& values, QStringList& lines) {
  switch (layout) {
    case ReportLayout::Text:
      BuildText(values, lines);
      break;
    case ReportLayout::Html:
      BuildHtml(values, lines);
      break;
  }
}

QString HtmlEscaped(const QString& text) {
  // "&" and '"' always become entities. "<" and ">" do too, except before a space: there
  // they can neither open nor close markup, and the band captions "< 15.0" and "> 40.0"
  // keep the bytes reports have always had.
  QString escaped;
  escaped.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    const bool beforeSpace = i + 1 < text.size() && text.at(i + 1) == QLatin1Char(' ');
    if (c == QLatin1Char('&')) {
      escaped += QStringLiteral("&amp;");
    } else if (c == QLatin1Char('"')) {
      escaped += QStringLiteral("&quot;");
    } else if (c == QLatin1Char('<') && !beforeSpace) {
      escaped += QStringLiteral("&lt;");
    } else if (c == QLatin1Char('>') && !beforeSpace) {
      escaped += QStringLiteral("&gt;");
    } else {
      escaped += c;
    }
  }
  return escaped;
}

QString TodayText() {
  return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

}  // namespace sveltara
