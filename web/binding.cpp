// The web page's way into the C++ core: a few plain C functions over the module's memory,
// wrapped by core.js. Texts go in and out as UTF-8 (pointer, length); a result is a small
// table of texts in static memory that stays valid until the next call. Plain functions
// rather than generated bindings keep the module small and a call cheap.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include <emscripten/em_macros.h>

#include "calc/bmi.h"
#include "handlers/handlers.h"
#include "report/build_settings.h"
#include "report/program_texts.h"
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

// Where core.js finds the parts of a Result and writes those of an In, in bytes. core.js
// asks for it once when the core starts (sveltara_layout), so these numbers are the only
// copy: a change to the structs above reaches the page with the next build.
struct Layout {
  std::uint32_t entries;  // the number of entries after this one, which core.js checks
  std::uint32_t resultNumber;
  std::uint32_t resultTexts;
  std::uint32_t textBytes;
  std::uint32_t textData;
  std::uint32_t textSize;
  std::uint32_t textPresent;
  std::uint32_t inBytes;
  std::uint32_t inData;
  std::uint32_t inSize;
};

constexpr Layout kLayout = {
    sizeof(Layout) / sizeof(std::uint32_t) - 1,
    offsetof(Result, number),
    offsetof(Result, texts),
    sizeof(Text),
    offsetof(Text, data),
    offsetof(Text, size),
    offsetof(Text, present),
    sizeof(In),
    offsetof(In, data),
    offsetof(In, size),
};

// core.js reads and writes every part as one 32-bit word of the memory.
static_assert(sizeof(void*) == 4, "core.js reads pointers as 32-bit words");
static_assert(sizeof(Result::number) == 4 && sizeof(Text::size) == 4 &&
              sizeof(Text::present) == 4 && sizeof(In::size) == 4);
static_assert(alignof(Result) == 4 && alignof(In) == 4);
constexpr bool WholeWords(const Layout& layout) {
  for (std::uint32_t bytes :
       {layout.resultNumber, layout.resultTexts, layout.textBytes, layout.textData, layout.textSize,
        layout.textPresent, layout.inBytes, layout.inData, layout.inSize}) {
    if (bytes % 4 != 0) return false;
  }
  return true;
}
static_assert(WholeWords(kLayout));

std::string Copy(const In& in) {
  return std::string(in.data, in.size);
}

}  // namespace

// The functions the page calls, marked EMSCRIPTEN_KEEPALIVE: that is the module's list of
// exports (the linker keeps them, and what they reach, alone).
extern "C" {

// The layout of a result and of an input text (kLayout), as 32-bit words.
EMSCRIPTEN_KEEPALIVE const Layout* sveltara_layout() {
  return &kLayout;
}

// Room for `size` bytes of input texts, reused by every call (the page's texts are short; a
// report's values are a few hundred bytes). It stays at its address until a larger size is
// asked for, so core.js asks only then.
EMSCRIPTEN_KEEPALIVE char* sveltara_input(std::uint32_t size) {
  static std::string input;
  if (input.size() < size) input.resize(size);
  return input.data();
}

// The first page's Calculate, from two texts (weight, height): texts[0] BMIResult, then
// number = BmiCategory (-1 when not written), texts[1] the error message as shown.
EMSCRIPTEN_KEEPALIVE const Result* sveltara_bmi(const In* boxes, char32_t decimalSeparator) {
  Clear();
  sveltara::BmiWrites writes =
      sveltara::BmiClick(View(boxes[0].data, boxes[0].size), View(boxes[1].data, boxes[1].size),
                         PageSeparator(decimalSeparator));
  PutIf(0, writes.bmiResult);
  result.number = writes.bmiCategory.value_or(-1);
  PutIf(1, writes.error);
  return &result;
}

// The second page's Calculate, from six texts (height2, wrist, ankle, legsLength, weight,
// advicePrefix): texts[0] SVResult, [1] AdvicePrefix, [2] EditWeightDiff, [3] the error.
EMSCRIPTEN_KEEPALIVE const Result* sveltara_ideal_weight(const In* boxes,
                                                         char32_t decimalSeparator) {
  Clear();
  sveltara::IdealWeightWrites writes = sveltara::IdealWeightClick(
      {View(boxes[0].data, boxes[0].size), View(boxes[1].data, boxes[1].size),
       View(boxes[2].data, boxes[2].size), View(boxes[3].data, boxes[3].size),
       View(boxes[4].data, boxes[4].size), View(boxes[5].data, boxes[5].size)},
      PageSeparator(decimalSeparator));
  PutIf(0, writes.svResult);
  PutIf(1, writes.advicePrefix);
  PutIf(2, writes.editWeightDiff);
  PutIf(3, writes.error);
  return &result;
}

// The report of `layout` (1 text, 2 HTML) from the texts of kReportFields in its order, as
// the Windows build writes it (code page 1252): texts[0]. Any other layout has no lines.
EMSCRIPTEN_KEEPALIVE const Result* sveltara_report_bytes(std::int32_t layout, const In* values) {
  Clear();
  sveltara::ReportValues v;
  for (std::size_t i = 0; i < std::size(sveltara::kReportFields); ++i)
    v.*sveltara::kReportFields[i].value = Copy(values[i]);
  sveltara::ReportLines lines;
  for (const sveltara::ReportFileType& type : sveltara::kReportFileTypes) {
    if (static_cast<std::int32_t>(type.layout) == layout) {
      sveltara::BuildReport(type.layout, v, lines);
      break;
    }
  }
  Put(0, sveltara::ReportBytesCp1252(lines));
  return &result;
}

// The name a typed file name (one text) becomes for the save dialog's type `fileType`
// (counted from 1): texts[0].
EMSCRIPTEN_KEEPALIVE const Result* sveltara_report_file_name(const In* typed,
                                                             std::int32_t fileType) {
  Clear();
  Put(0, sveltara::ReportFileName(View(typed->data, typed->size), fileType));
  return &result;
}

// Field `index` of the report's values, in the order sveltara_report_bytes takes them:
// texts[0] its name; nothing past the last.
EMSCRIPTEN_KEEPALIVE const Result* sveltara_report_field(std::int32_t index) {
  Clear();
  if (index >= 0 && static_cast<std::size_t>(index) < std::size(sveltara::kReportFields))
    Put(0, sveltara::kReportFields[index].name);
  return &result;
}

// The save dialog's type counted from 1: texts[0] as the type list shows it, [1] its
// extension, [2] the media type of the bytes sveltara_report_bytes gives for it; number the
// layout it saves. Nothing for any other number.
EMSCRIPTEN_KEEPALIVE const Result* sveltara_file_type(std::int32_t index) {
  Clear();
  if (const sveltara::ReportFileType* type = sveltara::ReportFileTypeAt(index)) {
    Put(0, sveltara::ReportFileTypeLabel(*type));
    Put(1, type->extension);
    Put(2, std::string(type->mediaType) + ";charset=" + std::string(sveltara::kCp1252Charset));
    result.number = static_cast<std::int32_t>(type->layout);
  }
  return &result;
}

// Fixed text `which`: texts[0] its name as the page knows it, [1] the text; nothing past
// the last.
EMSCRIPTEN_KEEPALIVE const Result* sveltara_fixed_text(std::int32_t which) {
  Clear();
  static constexpr std::string_view kFixed[][2] = {
      {"windowCaption", sveltara::kWindowCaption}, {"aboutTitle", sveltara::kAboutTitle},
      {"description", sveltara::kDescription},     {"productPageUrl", sveltara::ProductPageUrl},
      {"authorName", sveltara::AuthorName},        {"contactAddress", sveltara::ContactAddress},
      {"productName", sveltara::kProductName},
  };
  if (which >= 0 && static_cast<std::size_t>(which) < std::size(kFixed)) {
    Put(0, kFixed[which][0]);
    Put(1, kFixed[which][1]);
  }
  return &result;
}

// Row `row` of the band table: texts[0] its caption, [1] its result; nothing past the last.
EMSCRIPTEN_KEEPALIVE const Result* sveltara_band(std::int32_t row) {
  Clear();
  const auto index = static_cast<std::size_t>(row);
  if (row >= 0 && index < sveltara::kBmiBands.size()) {
    Put(0, sveltara::kBmiBands[index].caption);
    Put(1, sveltara::kBmiBands[index].result);
  }
  return &result;
}

}  // extern "C"
