// Run with a locale whose decimal separator is "," (LC_ALL=de_DE.UTF-8): the separator
// comes from the user's regional settings through Qt's own locale machinery.
#include <QDate>
#include <QLocale>

#include "app/today.h"
#include "report/report.h"
#include "tests/app/window_fixture.h"

namespace sveltara::testing {
namespace {

TEST_F(WindowTest, TypedNumbersUseTheCommaOfTheRegionalSettings) {
  ASSERT_EQ(QLocale::system().decimalPoint(), QStringLiteral(","))
      << "start this test with LC_ALL=de_DE.UTF-8 (on Windows, with German regional settings)";
  EXPECT_EQ(form->DecimalSeparator(), U',');

  Set("EnterWeight", "62,5");
  Click("ButtonCalcBMI");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Text("BMIResult"), QStringLiteral("20,4"));

  Set("EnterWeight", "62.5");
  Click("ButtonCalcBMI");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text, QStringLiteral("'62.5' is not a valid floating point value."));
  EXPECT_EQ(Text("BMIResult"), QStringLiteral("20,4"));

  // The ideal weight keeps its fixed "," while the amount follows the locale.
  Set("EnterHeight2", "175");
  Set("EnterWeight", "69,1");
  Click("ButtonCalcWeight");
  EXPECT_EQ(Text("SVResult"), QStringLiteral("68,5"));
  EXPECT_EQ(Text("EditWeightDiff"), QStringLiteral("You have to drop 0,600000023841858 kg."));
}

// The report's date follows the same regional settings: the date alone, day first. The
// German short format is Qt's own on Linux and the system's on Windows, which writes the
// whole year.
TEST_F(WindowTest, TheReportDateIsInTheShortFormatOfTheRegionalSettings) {
#if defined(_WIN32)
  const QString format = QStringLiteral("dd.MM.yyyy");
#else
  const QString format = QStringLiteral("dd.MM.yy");
#endif
  const QDate before = QDate::currentDate();
  const QString shown = TodayText();
  const QDate after = QDate::currentDate();
  EXPECT_TRUE(shown == before.toString(format) || shown == after.toString(format))
      << shown.toStdString();
}

}  // namespace
}  // namespace sveltara::testing
