#include <gtest/gtest.h>
#if defined(_WIN32)
#include <windows.h>
#endif

#include <QByteArray>
#include <QStringList>
#include <string>

#include "golden.h"
#include "report/report.h"
#include "report/report_file.h"

namespace sveltara {
namespace {

using testing::CalculatedValues;
using testing::DefaultValues;
using testing::Golden;
using testing::Lines;

std::string Bytes(const QByteArray& bytes) {
  return bytes.toStdString();
}

struct GoldenCase {
  const char* file;
  ReportLayout layout;
  ReportValues (*values)();
  qsizetype lineCount;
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
    const QStringList lines = Lines(c.layout, c.values());
    const QByteArray bytes = ReportBytes(lines);
    const QByteArray golden = Golden(c.file);
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(Bytes(bytes), Bytes(golden));
    EXPECT_EQ(lines.size(), c.lineCount);
    // The size is the line lengths plus one CR LF per line, the last line included.
    qsizetype characters = 0;
    for (const QString& line : lines) {
      EXPECT_FALSE(line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')));
      characters += line.size();
    }
    EXPECT_EQ(bytes.size(), characters + 2 * c.lineCount);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.endsWith("\r\n\r\n"));
  }
}

TEST(Report, BuildingAppendsToTheList) {
  QStringList lines{QStringLiteral("kept")};
  BuildReport(ReportLayout::Html, DefaultValues(), lines);
  ASSERT_EQ(lines.size(), 23);
  EXPECT_EQ(lines.front(), QStringLiteral("kept"));
  EXPECT_EQ(lines.at(1), QStringLiteral("<html>"));
}

TEST(Report, TypedMarkupIsEscapedInHtmlOnly) {
  ReportValues v = DefaultValues();
  v.weight = QStringLiteral("<b>62</b>&\"x\"");
  v.advice = QStringLiteral("a<b>c");
  const QStringList text = Lines(ReportLayout::Text, v);
  EXPECT_EQ(text.at(4), QStringLiteral("Your Weight (kg): <b>62</b>&\"x\""));
  EXPECT_EQ(text.at(17), QStringLiteral("Sveltara Result: a<b>c"));
  const QStringList html = Lines(ReportLayout::Html, v);
  EXPECT_EQ(html.at(8), QStringLiteral("<tr bgcolor=linen><td>Your Weight (kg):</td><td>"
                                       "&lt;b&gt;62&lt;/b&gt;&amp;&quot;x&quot;</td></tr>"));
  EXPECT_EQ(html.at(17),
            QStringLiteral("<tr bgcolor=linen><td>Sveltara Result</td><td>a&lt;b&gt;c</td></tr>"));
}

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
    EXPECT_EQ(HtmlEscaped(QString::fromUtf8(c.in)).toStdString(), c.out) << c.in;
  }
}

TEST(Report, TextsOutsideAsciiAreWrittenInTheSystemEncoding) {
  ReportValues v = DefaultValues();
  v.advice = QStringLiteral("Gewicht \u00e4ndern \u20ac");
  const QByteArray bytes = ReportBytes(Lines(ReportLayout::Text, v));
#if defined(_WIN32)
  // On Windows, the ANSI code page: one byte a character (here code page 1252, Western
  // European, whose euro sign is 0x80).
  ASSERT_EQ(GetACP(), 1252u) << "run this test under a Western European code page";
  EXPECT_NE(bytes.indexOf("Sveltara Result: Gewicht \xe4ndern \x80\r\n"), -1);
#else
  // On Linux the system encoding is UTF-8.
  EXPECT_NE(bytes.indexOf("Sveltara Result: Gewicht \xc3\xa4ndern \xe2\x82\xac\r\n"), -1);
#endif
  EXPECT_FALSE(bytes.startsWith("\xef\xbb\xbf"));
}

}  // namespace
}  // namespace sveltara
