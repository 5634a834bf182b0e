#pragma once
// The results report: a short summary of both calculation pages, as plain text (23 lines)
// or as an HTML page (22 lines). Built from the texts the window shows at the moment of
// saving; nothing is recomputed or converted.
#include <QString>
#include <QStringList>

namespace sveltara {

// The file types of the save dialog, counted from 1: each names one layout.
enum class ReportLayout { Text = 1, Html = 2 };

// Every text a report quotes, exactly as the window holds it.
struct ReportValues {
  QString date;        // today's date in the user's short format
  QString weight;      // first page
  QString height;      // first page (the second page's copy is not reported)
  QString bmi;         // empty before the first BMI calculation
  QString bandRange;   // "BMI" column of the band row of the last BMI calculation
  QString bandResult;  // "Result" column of the same row
  QString wrist;
  QString ankle;
  QString legsLength;
  QString idealWeight;      // empty before the first ideal-weight calculation
  QString advice;           // editable, so whatever the box holds
  QString firstTabCaption;  // "Body Mass Index (BMI)"
  QString windowCaption;    // "Sveltara 1.1"
  QString productPageUrl;
};

// Appends the lines of `layout` to `lines` (one entry per line, no line breaks).
void BuildReport(ReportLayout layout, const ReportValues& values, QStringList& lines);

// `text` with "&" and '"' written as entities, and "<" and ">" too unless a space follows
// them: a typed value shows as typed in a browser and cannot add markup to the page, while
// "< 15.0" and "> 40.0" keep their bytes.
QString HtmlEscaped(const QString& text);

// Today's local date, without a time of day, in the user's short date format.
QString TodayText();

}  // namespace sveltara
