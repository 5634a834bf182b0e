#pragma once
// What the window's handlers do with the boxes' texts, defined once for every front end:
// each takes the texts as typed and returns what the handler writes, in the order it
// writes it, and the error that stopped it as the error display shows it. The front end puts
// the writes where they belong and shows the error as it is; what was written before an
// error stays.
#include <optional>
#include <string>
#include <string_view>

#include "calc/numbers.h"

namespace sveltara {

// The message as the error display shows it: a full stop is added when the text is not
// empty and its last byte (UTF-8) is above "." (0x2E), so texts ending in ".", ")", "!",
// ",", a space and the like are shown as they are. The handlers' errors come with it
// applied; a front end applies it to failures of its own (a report that cannot be written).
std::string WithFullStop(std::string_view message);

// The first page's Calculate: BMIResult, then the band (BmiCategory).
struct BmiWrites {
  std::optional<std::string> bmiResult;
  std::optional<int> bmiCategory;    // 0 to 7, the row of the band table
  std::optional<std::string> error;  // as shown: "'x' is not a valid floating point value."
};
BmiWrites BmiClick(std::string_view weight, std::string_view height,
                   DecimalSeparator decimalSeparator);

// The second page's Calculate.
struct IdealWeightBoxes {
  std::string_view height2;  // the second page's copy of the height
  std::string_view wrist;
  std::string_view ankle;
  std::string_view legsLength;
  std::string_view weight;        // the first page's weight
  std::string_view advicePrefix;  // kept from the last advice with an amount
};
// The ideal weight (SVResult) shows before the present weight is read, so a bad weight
// leaves it there; then the advice prefix (AdvicePrefix) and the advice (EditWeightDiff).
struct IdealWeightWrites {
  std::optional<std::string> svResult;
  std::optional<std::string> advicePrefix;
  std::optional<std::string> editWeightDiff;
  std::optional<std::string> error;  // as shown, like BmiWrites::error
};
IdealWeightWrites IdealWeightClick(const IdealWeightBoxes& boxes,
                                   DecimalSeparator decimalSeparator);

// The name a report gets from the save dialog's name box where the front end, not the
// system's dialog, makes it: every character that would lead into a folder or is not
// allowed in a file name on Windows removed, then the extension of the selected type
// (counted from 1, kReportFileTypes) appended as WithTypeExtension does, as the desktop
// does after its dialog. "" when no usable name remains.
std::string ReportFileName(std::string_view typed, int fileType);

}  // namespace sveltara
