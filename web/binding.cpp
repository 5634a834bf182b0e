// The web page's way into the C++ core: a few plain C functions over the module's memory,
// wrapped by core.js. Texts go in and out as UTF-8 (pointer, length); a result is a small
// table of texts in static memory that stays valid until the next call. Plain functions
// rather than generated bindings keep the module small and a call cheap.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "calc/bmi.h"
#include "handlers/handlers.h"
#include "report/report.h"
#include "report/report_bytes.h"

namespace {

// The page reads "." and "," as well as the language's separator: a phone's decimal keypad
// offers its region's, which need not be the browser language's.
sveltara::DecimalSeparator PageSeparator(char32_t languageSeparator) {
  return {languageSeparator, true};
}

// One text of a result: its bytes, or `present` 0 when the handler did not write it.
struct Text {
  const char* data;
  std::uint32_t size;
  std::uint32_t present;
};

// A result: up to four texts and a number (the band).
struct Result {
  std::int32_t number;
  std::uint32_t count;
  Text texts[4];
};

// The texts a Result points into, one after another (so that JavaScript can decode them in
// one step), kept until the next call; and where each starts.
std::string held;
std::uint32_t offsets[4];
Result result;

void Clear() {
  result = {};
  held.clear();
}

void Put(std::uint32_t index, std::string_view text) {
  offsets[index] = static_cast<std::uint32_t>(held.size());
  held.append(text);
  result.texts[index] = {nullptr, static_cast<std::uint32_t>(text.size()), 1};
  if (result.count <= index) result.count = index + 1;
  // Appending may have moved the buffer.
  for (std::uint32_t i = 0; i < result.count; ++i) {
    if (result.texts[i].present != 0) result.texts[i].data = held.data() + offsets[i];
  }
}

void PutIf(std::uint32_t index, const std::optional<std::string>& text) {
  if (text) {
    Put(index, *text);
  } else {
    result.texts[index] = {nullptr, 0, 0};
    if (result.count <= index) result.count = index + 1;
  }
}

std::string_view View(const char* data, std::uint32_t size) {
  return {data, size};
}

// A JavaScript text arrives as (pointer, length) pairs in a table.
struct In {
  const char* data;
  std::uint32_t size;
};

std::string Copy(const In& in) {
  return std::string(in.data, in.size);
}

}  // namespace

extern "C" {

// Room for `size` bytes of input texts, reused by every call (the page's texts are short; a
// report's values are a few hundred bytes). It stays at its address until a larger size is
// asked for, so core.js asks only then.
char* sveltara_input(std::uint32_t size) {
  static std::string input;
  if (input.size() < size) input.resize(size);
  return input.data();
}

// The first page's Calculate: texts[0] BMIResult, then number = BmiCategory (-1 when not
// written), texts[1] the error message as shown.
const Result* sveltara_bmi(const char* weight, std::uint32_t weightSize, const char* height,
                           std::uint32_t heightSize, char32_t decimalSeparator) {
  Clear();
  sveltara::BmiWrites writes = sveltara::BmiClick(
      View(weight, weightSize), View(height, heightSize), PageSeparator(decimalSeparator));
  PutIf(0, writes.bmiResult);
  result.number = writes.bmiCategory.value_or(-1);
  PutIf(1, writes.error ? std::optional(sveltara::WithFullStop(*writes.error)) : std::nullopt);
  return &result;
}

// The second page's Calculate, from six texts (height2, wrist, ankle, legsLength, weight,
// advicePrefix): texts[0] SVResult, [1] AdvicePrefix, [2] EditWeightDiff, [3] the error.
const Result* sveltara_ideal_weight(const In* boxes, char32_t decimalSeparator) {
  Clear();
  sveltara::IdealWeightWrites writes = sveltara::IdealWeightClick(
      {View(boxes[0].data, boxes[0].size), View(boxes[1].data, boxes[1].size),
       View(boxes[2].data, boxes[2].size), View(boxes[3].data, boxes[3].size),
       View(boxes[4].data, boxes[4].size), View(boxes[5].data, boxes[5].size)},
      PageSeparator(decimalSeparator));
  PutIf(0, writes.svResult);
  PutIf(1, writes.advicePrefix);
  PutIf(2, writes.editWeightDiff);
  PutIf(3, writes.error ? std::optional(sveltara::WithFullStop(*writes.error)) : std::nullopt);
  return &result;
}

// The report of `layout` (1 text, 2 HTML) from fourteen texts in ReportValues' order, as
// the Windows build writes it (code page 1252): texts[0].
const Result* sveltara_report_bytes(std::int32_t layout, const In* values) {
  Clear();
  sveltara::ReportValues v;
  std::string* fields[] = {&v.date,          &v.weight,        &v.height, &v.bmi,
                           &v.bandRange,     &v.bandResult,    &v.wrist,  &v.ankle,
                           &v.legsLength,    &v.idealWeight,   &v.advice, &v.firstTabCaption,
                           &v.windowCaption, &v.productPageUrl};
  for (std::size_t i = 0; i < std::size(fields); ++i)
    *fields[i] = Copy(values[i]);
  sveltara::ReportLines lines;
  if (layout == static_cast<int>(sveltara::ReportLayout::Text) ||
      layout == static_cast<int>(sveltara::ReportLayout::Html)) {
    sveltara::BuildReport(static_cast<sveltara::ReportLayout>(layout), v, lines);
  }
  Put(0, sveltara::ReportBytesCp1252(lines));
  return &result;
}

// The name a typed file name becomes for the type `layout`: texts[0].
const Result* sveltara_report_file_name(const char* typed, std::uint32_t size,
                                        std::int32_t layout) {
  Clear();
  Put(0, sveltara::ReportFileName(View(typed, size), layout == 2 ? "html" : "txt"));
  return &result;
}

// The fixed texts: [0] window caption, [1] product page, [2] author, [3] contact address;
// then, from 4, the band table's caption and result of each row in turn.
const Result* sveltara_fixed_text(std::int32_t which) {
  Clear();
  static constexpr const char* kFixed[] = {SVELTARA_WINDOW_CAPTION, SVELTARA_PRODUCT_PAGE_URL,
                                           SVELTARA_AUTHOR, SVELTARA_CONTACT};
  const auto index = static_cast<std::size_t>(which);
  if (which < 0) return &result;
  if (index < std::size(kFixed)) {
    Put(0, kFixed[index]);
  } else if (const std::size_t band = (index - std::size(kFixed)) / 2;
             band < sveltara::kBmiBands.size()) {
    const sveltara::BmiBand& row = sveltara::kBmiBands[band];
    Put(0, (index - std::size(kFixed)) % 2 == 0 ? row.caption : row.result);
  }
  return &result;
}

}  // extern "C"
