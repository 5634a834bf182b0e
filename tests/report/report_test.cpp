// The report layouts and their byte forms. Plain C++: these run in every build of the
// report, the WebAssembly one included.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <string>

#include "golden.h"
#include "report/report.h"
#include "report/report_bytes.h"

namespace sveltara {
namespace {

using testing::CalculatedValues;
using testing::DefaultValues;
using testing::Golden;
using testing::kGoldenDate;
using testing::Lines;

// Follows a report from window texts to file bytes: the values are laid out as text or HTML lines,
// and an encoder joins the lines into UTF-8 or code page 1252 bytes with CR LF ends. The golden
// files pin the whole output for plain ASCII values. The other tests change single values or call
// the escaper and encoder directly, to reach characters those files do not hold. The tables of
// file types and fields are compared with lists written out here, so a new entry needs a change
// here too. Each test builds its own values, so their order does not matter.
struct GoldenCase {
  const char* file;
  ReportLayout layout;
  ReportValues (*values)();
  std::size_t lineCount;
};

TEST(Report, MatchesGoldenFilesByteForByte) {
  const GoldenCase cases[] = {
      {"defaults.txt", ReportLayout::Text, DefaultValues, 23},
      {"defaults.html", ReportLayout::Html, DefaultValues, 22},
      {"calculated.txt", ReportLayout::Text, CalculatedValues, 23},
      {"calculated.html", ReportLayout::Html, CalculatedValues, 22},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.file);
    const ReportLines lines = Lines(c.layout, c.values());
    const std::string golden = Golden(c.file);
    // An unreadable golden file comes back as "", and stopping here reports that rather than a
    // confusing byte difference. It also ends the test, so later cases do not run.
    ASSERT_FALSE(golden.empty());
    // The golden files are ASCII: both encodings give their bytes.
    EXPECT_EQ(ReportBytesUtf8(lines), golden);
    const std::string bytes = ReportBytesCp1252(lines);
    EXPECT_EQ(bytes, golden);
    EXPECT_EQ(lines.size(), c.lineCount);
    // The size is the line lengths plus one CR LF per line, the last line included.
    std::size_t characters = 0;
    for (const std::string& line : lines) {
      // A line break inside a line would pass the size sum below, yet show as an extra line in the
      // file.
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
      characters += line.size();
    }
    EXPECT_EQ(bytes.size(), characters + 2 * c.lineCount);
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    // A doubled ending would mean an empty last line or one line end too many.
    EXPECT_FALSE(bytes.ends_with("\r\n\r\n"));
  }
}

TEST(Report, BuildingAppendsToTheList) {
  ReportLines lines{"kept"};
  BuildReport(ReportLayout::Html, DefaultValues(), lines);
  // 1 line already in the list plus the 22 of the HTML layout; a builder that cleared the list
  // first would give 22.
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines.front(), "kept");
  EXPECT_EQ(lines.at(1), "<html>");
}

TEST(Report, TypedMarkupIsEscapedInHtmlOnly) {
  ReportValues v = DefaultValues();
  v.weight = "<b>62</b>&\"x\"";
  v.advice = "a<b>c";
  // The same values go through both layouts, so the text lines prove that escaping belongs to the
  // HTML layout and does not alter the values.
  const ReportLines text = Lines(ReportLayout::Text, v);
  EXPECT_EQ(text.at(4), "Your Weight (kg): <b>62</b>&\"x\"");
  EXPECT_EQ(text.at(17), "Sveltara Result: a<b>c");
  const ReportLines html = Lines(ReportLayout::Html, v);
  EXPECT_EQ(html.at(8),
            "<tr bgcolor=linen><td>Your Weight (kg):</td><td>"
            "&lt;b&gt;62&lt;/b&gt;&amp;&quot;x&quot;</td></tr>");
  EXPECT_EQ(html.at(17), "<tr bgcolor=linen><td>Sveltara Result</td><td>a&lt;b&gt;c</td></tr>");
}

// Every value, the date, the address and the captions included: the golden values hold no
// character that needs an entity.
TEST(Report, EveryFieldIsEscapedInHtml) {
  for (const ReportField& field : kReportFields) {
    ReportValues v = CalculatedValues();
    // One field at a time gets the markup while the rest keep their golden texts, so a failure
    // names the field. The member pointer in the table picks the field to overwrite.
    v.*field.value = "<i>&\"";
    const std::string bytes = ReportBytesUtf8(Lines(ReportLayout::Html, v));
    EXPECT_EQ(bytes.find("<i>"), std::string::npos) << field.name;
    // Finding the escaped form also proves that the field is shown; the check above alone would
    // pass for a field the layout left out.
    EXPECT_NE(bytes.find("&lt;i&gt;&amp;&quot;"), std::string::npos) << field.name;
  }
}

// In these cases an angle bracket stays only when a space follows it: "< 15.0" is kept, but "<15"
// and a bracket at the very end are escaped. An ampersand is escaped even in "&lt;", so the reader
// sees those four characters as typed.
TEST(Report, HtmlEscapingKeepsTextsThatCannotBeMarkup) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"< 15.0", "< 15.0"},
      {"> 40.0", "> 40.0"},
      {"<15", "&lt;15"},
      {"a < b > c", "a < b > c"},
      {"18.5 - 25", "18.5 - 25"},
      {"<b>", "&lt;b&gt;"},
      {"</td>", "&lt;/td&gt;"},
      {"<!--", "&lt;!--"},
      {"<?x", "&lt;?x"},
      {"x<", "x&lt;"},
      {"x>", "x&gt;"},
      {"<<b", "&lt;&lt;b"},
      {"AT&T", "AT&amp;T"},
      {"&lt;", "&amp;lt;"},
      {"\"q\"", "&quot;q&quot;"},
      {"'q'", "'q'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HtmlEscaped(c.in), c.out) << c.in;
  }
}

TEST(Report, TextsOutsideAsciiAreWrittenInEitherEncoding) {
  ReportValues v = DefaultValues();
  v.advice = "Gewicht \u00e4ndern \u20ac";
  const ReportLines lines = Lines(ReportLayout::Text, v);
  EXPECT_NE(ReportBytesUtf8(lines).find("Sveltara Result: Gewicht \xc3\xa4ndern \xe2\x82\xac\r\n"),
            std::string::npos);
  // Code page 1252: one byte a character; its euro sign is 0x80.
  EXPECT_NE(ReportBytesCp1252(lines).find("Sveltara Result: Gewicht \xe4ndern \x80\r\n"),
            std::string::npos);
  EXPECT_FALSE(ReportBytesUtf8(lines).starts_with("\xef\xbb\xbf"));
}

// The number of question marks depends on the kind of input: a lone surrogate's three bytes give
// one, a character beyond U+FFFF gives two, and the malformed or cut-off bytes here give one each.
// U+0080 and U+009F become "?" because those byte values already stand for the euro sign and
// another letter. Some literals are split because a following "b" or "c" would be read as part of
// the hex escape.
TEST(Report, Cp1252BytesOfEveryKindOfCharacter) {
  const struct {
    const char* name;
    const char* utf8;
    const char* cp1252;
  } cases[] = {
      {"ASCII and controls", "a\t~\x7f", "a\t~\x7f"},
      {"Latin-1 range", "\u00a0\u00e9\u00ff", "\xa0\xe9\xff"},
      {"the code page's own 0x80-0x9F", "\u20ac\u201a\u0192\u2026\u0152\u017d\u2122\u0178",
       "\x80\x82\x83\x85\x8c\x8e\x99\x9f"},
      {"the five bytes it leaves undefined", "\u0081\u008d\u008f\u0090\u009d",
       "\x81\x8d\x8f\x90\x9d"},
      {"other C1 controls", "\u0080\u009f", "??"},
      {"beyond the code page", "\u4e2d\u0416", "??"},
      {"beyond U+FFFF: two UTF-16 units", "\U0001F600", "??"},
      {"a lone surrogate",
       "a\xed\xa0\x80"
       "b",
       "a?b"},
      {"bytes that are not UTF-8",
       "a\xff\xc3"
       "b\xc0\xaf"
       "c",
       "a??b??c"},
      {"cut short at the end", "x\xe2\x82", "x??"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReportBytesCp1252({c.utf8}), std::string(c.cp1252) + "\r\n") << c.name;
  }
}

TEST(ReportFileTypes, EachTypeNamesItsExtensionAndLayout) {
  const struct {
    int index;
    const char* label;
    const char* extension;
    ReportLayout layout;
  } cases[] = {
      {1, "Text (*.txt)", "txt", ReportLayout::Text},
      {2, "Html (*.html)", "html", ReportLayout::Html},
  };
  // A type added to the table without a case here stops the test.
  ASSERT_EQ(std::size(kReportFileTypes), std::size(cases));
  for (const auto& c : cases) {
    const ReportFileType* type = ReportFileTypeAt(c.index);
    ASSERT_NE(type, nullptr) << c.index;
    EXPECT_EQ(ReportFileTypeLabel(*type), c.label);
    EXPECT_EQ(type->extension, c.extension);
    EXPECT_EQ(type->layout, c.layout);
  }
  // Indexes count from 1, so 0 and 3 are the nearest values outside the two types, and they must
  // give null rather than a neighbouring entry.
  for (const int outside : {-1, 0, 3}) {
    EXPECT_EQ(ReportFileTypeAt(outside), nullptr) << outside;
  }
}

// A full stop anywhere, even first or last, leaves the name alone, whichever type is chosen:
// "report.txt" saved as HTML stays "report.txt".
TEST(ReportFileTypes, ANameWithoutAFullStopGetsTheTypesExtension) {
  const ReportFileType& text = kReportFileTypes[0];
  const ReportFileType& html = kReportFileTypes[1];
  const struct {
    const char* name;
    const ReportFileType& type;
    const char* result;
  } cases[] = {
      {"report", text, "report.txt"},
      {"report", html, "report.html"},
      {"REPORT", html, "REPORT.html"},
      {"report.txt", html, "report.txt"},
      {"REPORT.HTML", text, "REPORT.HTML"},
      {"my.report", text, "my.report"},
      {"report.", text, "report."},
      {".profile", html, ".profile"},
      {"caf\xC3\xA9", text, "caf\xC3\xA9.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithTypeExtension(c.name, c.type), c.result) << c.name;
  }
}

// The page hands the values over as a list in the order of kReportFields, each under the
// name of its box. Whatever that order, each name must lead to its own field, every field
// must be named once (two names for one field leave another empty), and a report built that
// way must be the golden one.
TEST(ReportFields, EachNameLeadsToItsOwnFieldOnce) {
  // Works because the values struct holds nothing but strings: its size divided by one string's
  // size is its field count. A field added without a table entry makes the two sides differ.
  ASSERT_EQ(std::size(kReportFields) * sizeof(std::string), sizeof(ReportValues));
  // The golden calculated report's texts by the page's names; the order does not matter.
  const std::map<std::string_view, std::string> byName = {
      {"advice", "You have to add 6.5 kg."},
      {"ankle", "23"},
      {"bandRange", "18.5 - 25"},
      {"bandResult", "Normal weight"},
      {"bmi", "20,2"},
      {"date", kGoldenDate},
      {"firstTabCaption", "Body Mass Index (BMI)"},
      {"height", "175"},
      {"idealWeight", "68,5"},
      {"legsLength", "88"},
      {"productPageUrl", "https://www.example.com/sveltara/"},
      {"weight", "62"},
      {"windowCaption", "Sveltara 1.1"},
      {"wrist", "16"},
  };
  std::set<std::string_view> names;
  ReportValues fromList;
  for (const ReportField& field : kReportFields) {
    EXPECT_TRUE(names.insert(field.name).second) << field.name << " named twice";
    const auto value = byName.find(field.name);
    // Must come before the value is read, since an unknown name gives the end iterator.
    ASSERT_NE(value, byName.end()) << field.name << " is no name of the page";
    fromList.*field.value = value->second;
  }
  // The texts in the map all differ, so two names leading to each other's fields would put visibly
  // wrong texts in the report.
  EXPECT_EQ(ReportBytesUtf8(Lines(ReportLayout::Text, fromList)), Golden("calculated.txt"));
  EXPECT_EQ(ReportBytesUtf8(Lines(ReportLayout::Html, fromList)), Golden("calculated.html"));
}

}  // namespace
}  // namespace sveltara
