#pragma once
// The results report: a short summary of both calculation pages, as plain text (23 lines)
// or as an HTML page (22 lines). Built from the texts the window shows at the moment of
// saving; nothing is recomputed or converted. Plain C++: every front end builds the very
// same report, and texts are UTF-8 throughout.
#include <string>
#include <string_view>
#include <vector>

namespace sveltara {

// The report's two layouts, numbered as the save dialog's file types that give them.
enum class ReportLayout { Text = 1, Html = 2 };

// A file type of the save dialog: its name in the type list, the extension a name typed
// without one gets (without its full stop), the layout it saves, and that layout's media
// type (without a charset: that is the byte form's, see report_bytes.h).
struct ReportFileType {
  std::string_view name;
  std::string_view extension;
  ReportLayout layout;
  std::string_view mediaType;
};

// The save dialog's types in the order listed, counted from 1; the first is preselected.
// Both front ends list these, so the page and the desktop offer the same.
inline constexpr ReportFileType kReportFileTypes[] = {
    {"Text", "txt", ReportLayout::Text, "text/plain"},
    {"Html", "html", ReportLayout::Html, "text/html"},
};

// The type a dialog's selection counted from 1 names; nullptr for any other number, which
// saves no report lines.
const ReportFileType* ReportFileTypeAt(int index);

// The type as the type list shows it: "Text (*.txt)".
std::string ReportFileTypeLabel(const ReportFileType& type);

// `name` (a file name, no folder) with the type's extension appended after a full stop when
// it has no full stop at all: "report" saved as Html becomes "report.html", while
// "report.txt" stays as typed (the type alone decides the layout).
std::string WithTypeExtension(std::string_view name, const ReportFileType& type);

// Every text a report quotes, exactly as the window holds it (UTF-8).
struct ReportValues {
  std::string date;        // today's date in the user's short format
  std::string weight;      // first page
  std::string height;      // first page (the second page's copy is not reported)
  std::string bmi;         // empty before the first BMI calculation
  std::string bandRange;   // "BMI" column of the band row of the last BMI calculation
  std::string bandResult;  // "Result" column of the same row
  std::string wrist;
  std::string ankle;
  std::string legsLength;
  std::string idealWeight;      // empty before the first ideal-weight calculation
  std::string advice;           // editable, so whatever the box holds
  std::string firstTabCaption;  // "Body Mass Index (BMI)"
  std::string windowCaption;    // the window's caption, kWindowCaption
  std::string productPageUrl;
};

// Every field of ReportValues by name, in the one order in which a front end that hands
// the values over as a list (the page, through the WebAssembly binding) gives them.
struct ReportField {
  std::string_view name;
  std::string ReportValues::*value;
};
inline constexpr ReportField kReportFields[] = {
    {"date", &ReportValues::date},
    {"weight", &ReportValues::weight},
    {"height", &ReportValues::height},
    {"bmi", &ReportValues::bmi},
    {"bandRange", &ReportValues::bandRange},
    {"bandResult", &ReportValues::bandResult},
    {"wrist", &ReportValues::wrist},
    {"ankle", &ReportValues::ankle},
    {"legsLength", &ReportValues::legsLength},
    {"idealWeight", &ReportValues::idealWeight},
    {"advice", &ReportValues::advice},
    {"firstTabCaption", &ReportValues::firstTabCaption},
    {"windowCaption", &ReportValues::windowCaption},
    {"productPageUrl", &ReportValues::productPageUrl},
};

// A report's lines, one entry per line, without line breaks (UTF-8).
using ReportLines = std::vector<std::string>;

// Appends the lines of `layout` to `lines`.
void BuildReport(ReportLayout layout, const ReportValues& values, ReportLines& lines);

// `text` with "&" and '"' written as entities, and "<" and ">" too unless a space follows
// them: a typed value shows as typed in a browser and cannot add markup to the page, while
// "< 15.0" and "> 40.0" keep their bytes.
std::string HtmlEscaped(std::string_view text);

}  // namespace sveltara
