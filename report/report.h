#pragma once
// The results report: a short summary of both calculation pages, as plain text (23 lines)
// or as an HTML page (22 lines). Built from the texts the window shows at the moment of
// saving; nothing is recomputed or converted. Plain C++: every front end builds the very
// same report, and texts are UTF-8 throughout.
#include <string>
#include <string_view>
#include <vector>

namespace sveltara {

// The file types of the save dialog, counted from 1: each names one layout.
enum class ReportLayout { Text = 1, Html = 2 };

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
  std::string windowCaption;    // "Sveltara 1.1"
  std::string productPageUrl;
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
