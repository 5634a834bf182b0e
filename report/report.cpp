/*
 * Turns the values a window shows into a list of text lines, either plain text or an HTML page,
 * and answers the save dialog's questions about file types. A selection number is looked up in the
 * table of file types, and the entry found supplies the extension for the typed name and the
 * layout that picks one of two builders. Both builders append to the caller's list and share the
 * wording of the body mass result. In the HTML layout each value passes through the escaping
 * function, while the plain text takes values as they are. There is no shared mutable state.
 */
#include "report/report.h"

#include <iterator>

namespace sveltara {

const ReportFileType* ReportFileTypeAt(int index) {
  // The list counts from 1 and the array from 0, so 1 gives element 0 and 2 gives element 1, while
  // 0, 3 and negative numbers give nullptr. The size is cast to int so that both sides of the
  // comparison are signed.
  if (index < 1 || index > static_cast<int>(std::size(kReportFileTypes))) return nullptr;
  return &kReportFileTypes[index - 1];
}

std::string ReportFileTypeLabel(const ReportFileType& type) {
  std::string label(type.name);
  label += " (*.";
  label += type.extension;
  label += ')';
  return label;
}

std::string WithTypeExtension(std::string_view name, const ReportFileType& type) {
  std::string result(name);
  // A full stop anywhere counts, so "my.report" and "report." stay as typed. An empty name has
  // none and becomes just ".txt" or ".html".
  if (result.find('.') == std::string::npos) {
    result += '.';
    result += type.extension;
  }
  return result;
}

namespace {

std::string Spaces(std::size_t count) {
  return std::string(count, ' ');
}

std::string Rule() {
  // The parentheses matter: in braces, 43 and '-' would be read as a list of two characters
  // instead of a count and a filler.
  return std::string(43, '-');
}

std::string BandText(const ReportValues& v) {
  return v.bandRange + " (" + v.bandResult + ")";
}

void BuildText(const ReportValues& v, ReportLines& lines) {
  // Inserting at the end keeps lines already in the list. The separating lines hold blanks rather
  // than being empty, 30 after the date and 31 elsewhere.
  lines.insert(lines.end(), {
                                "Date: " + v.date,
                                Spaces(30),
                                "Body Mass Index (BMI) Results: ",
                                Spaces(31),
                                "Your Weight (kg): " + v.weight,
                                "Your Height (cm): " + v.height,
                                "Body Mass Index: " + v.bmi,
                                "Body Mass Result: " + BandText(v),
                                Spaces(31),
                                Rule(),
                                Spaces(31),
                                "Sveltara Results: ",
                                Spaces(31),
                                "Your Wrist (cm): " + v.wrist,
                                "Your Ankle (cm): " + v.ankle,
                                "Leg Length (cm): " + v.legsLength,
                                "Sveltara: " + v.idealWeight,
                                "Sveltara Result: " + v.advice,
                                Spaces(31),
                                Rule(),
                                Spaces(31),
                                "Report was made with " + v.windowCaption,
                                v.productPageUrl,
                            });
}

std::string ValueRow(const char* label, const std::string& value) {
  // Only the value is escaped. The label goes in as it stands, so it must be a literal without
  // markup characters.
  return std::string("<tr bgcolor=linen><td>") + label + "</td><td>" + HtmlEscaped(value) +
         "</td></tr>";
}

std::string HeadingRow(const char* heading) {
  // The heading spans both columns of the value rows. It leaves the row's end tag out, which HTML
  // permits because the next row closes it.
  return std::string("<tr bgcolor=wheat><td align=center colspan=2><b>") + heading + "</b></td>";
}

void BuildHtml(const ReportValues& v, ReportLines& lines) {
  lines.insert(lines.end(),
               {
                   "<html>",
                   "<head>",
                   "<title>Sveltara Results: " + HtmlEscaped(v.firstTabCaption) + "</title>",
                   "</head>",
                   "<body>",
                   "<p>Sveltara Results (" + HtmlEscaped(v.date) + "):",
                   "<p><table bgcolor=gray cellpadding=5 cellspacing=1>",
                   HeadingRow("Body Mass Index (BMI) Results:"),
                   ValueRow("Your Weight (kg):", v.weight),
                   ValueRow("Your Height (cm):", v.height),
                   ValueRow("Body Mass Index:", v.bmi),
                   ValueRow("Body Mass Result:", BandText(v)),
                   HeadingRow("Sveltara Results:"),
                   ValueRow("Your Wrist (cm):", v.wrist),
                   ValueRow("Your Ankle (cm):", v.ankle),
                   ValueRow("Leg Length (cm):", v.legsLength),
                   ValueRow("Sveltara (kg):", v.idealWeight),
                   // This one label has no colon in the report format.
                   ValueRow("Sveltara Result", v.advice),
                   "</table>",
                   "<p>Report was made with <a href=" + HtmlEscaped(v.productPageUrl) + ">" +
                       HtmlEscaped(v.windowCaption) + "</a>",
                   "</body>",
                   "</html>",
               });
}

}  // namespace

void BuildReport(ReportLayout layout, const ReportValues& values, ReportLines& lines) {
  // Without a default branch a compiler can warn when a new layout is not handled here. A value
  // outside the enumeration appends nothing.
  switch (layout) {
    case ReportLayout::Text:
      BuildText(values, lines);
      break;
    case ReportLayout::Html:
      BuildHtml(values, lines);
      break;
  }
}

std::string HtmlEscaped(std::string_view text) {
  // "&" and '"' always become entities. "<" and ">" do too, except before a space: there
  // they can neither open nor close markup, and the band captions "< 15.0" and "> 40.0"
  // keep the bytes reports have always had. All four are ASCII, so looking at single bytes
  // of UTF-8 never splits a character.
  std::string escaped;
  // Only a lower bound: each input byte yields at least one output byte, and entities make the
  // string grow further.
  escaped.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The length test comes first so that the last byte never looks past the end. A final "<"
    // therefore has no space after it and is escaped, while the one in "< 15.0" is kept.
    const bool beforeSpace = i + 1 < text.size() && text[i + 1] == ' ';
    if (c == '&') {
      escaped += "&amp;";
    } else if (c == '"') {
      escaped += "&quot;";
    } else if (c == '<' && !beforeSpace) {
      escaped += "&lt;";
    } else if (c == '>' && !beforeSpace) {
      escaped += "&gt;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace sveltara
