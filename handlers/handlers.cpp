/*
 * Runs a click's calculation and turns its outcome into values a front end can write out. Each
 * handler fills its result inside one try block, and an Exception ends the block with its message,
 * passed through WithFullStop, in the error field. A field still unset therefore marks a step that
 * was not reached. No state is kept between clicks.
 */
#include "handlers/handlers.h"

#include "calc/bmi.h"
#include "calc/errors.h"
#include "calc/ideal_weight.h"
#include "report/report.h"

namespace sveltara {

std::string WithFullStop(std::string_view message) {
  std::string shown(message);
  // The cast matters where char is signed: a UTF-8 text ending in "é" has the last byte 0xA9,
  // which must compare as 169, above 46, and not as a negative number.
  if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.') shown += '.';
  return shown;
}

BmiWrites BmiClick(std::string_view weight, std::string_view height,
                   DecimalSeparator decimalSeparator) {
  BmiWrites writes;
  try {
    BmiCalculation bmi = CalculateBmi(weight, height, decimalSeparator);
    writes.bmiResult = std::move(bmi.text);
    writes.bmiCategory = bmi.band;
  } catch (const Exception& error) {
    writes.error = WithFullStop(error.Message());
  }
  return writes;
}

IdealWeightWrites IdealWeightClick(const IdealWeightBoxes& boxes,
                                   DecimalSeparator decimalSeparator) {
  IdealWeightWrites writes;
  try {
    IdealWeightCalculation ideal = CalculateIdealWeight(
        {boxes.height2, boxes.wrist, boxes.ankle, boxes.legsLength}, decimalSeparator);
    // Stored before the advice is calculated, because the next call reads it and an exception
    // there must not lose it.
    writes.svResult = std::move(ideal.text);
    // The advice compares with the ideal weight as shown, read back from its box.
    AdviceCalculation advice =
        CalculateAdvice(boxes.weight, *writes.svResult, boxes.advicePrefix, decimalSeparator);
    writes.advicePrefix = std::move(advice.prefix);
    writes.editWeightDiff = std::move(advice.text);
  } catch (const Exception& error) {
    writes.error = WithFullStop(error.Message());
  }
  return writes;
}

std::string ReportFileName(std::string_view typed, int fileType) {
  std::string name;
  for (const char c : typed) {
    const auto byte = static_cast<unsigned char>(c);
    const bool forbidden = byte < 0x20 || byte == 0x7F ||
                           std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    if (!forbidden) name += c;
  }
  // Browsers and Windows drop spaces at either end; a name of nothing but full stops and
  // spaces ("..") would name a folder.
  if (name.find_first_not_of(" .") == std::string::npos) return "";
  const std::size_t first = name.find_first_not_of(' ');
  // The check above guarantees a character other than a space, so both searches succeed: " ab "
  // gives first 1 and last 2, hence a length of 2.
  name = name.substr(first, name.find_last_not_of(' ') + 1 - first);
  const ReportFileType* type = ReportFileTypeAt(fileType);
  return type != nullptr ? WithTypeExtension(name, *type) : name;
}

}  // namespace sveltara
