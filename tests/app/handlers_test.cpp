// Both "Calculate" buttons through the window, the error display with its partial effects,
// and the real message box.
#include <QLocale>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>
#include <stdexcept>

#include "tests/app/window_fixture.h"

namespace sveltara::testing {
namespace {

// A weight and height as typed, the result text expected, and the band number expected. The result
// is written with "," even where input uses ".".
struct BmiRow {
  const char* weight;
  const char* height;
  const char* shown;
  int band;
};

TEST_F(WindowTest, BmiButtonShowsTheResultAndKeepsTheBand) {
  // Several rows sit exactly on a limit: 74 / 2² = 18.5 falls in band 3 with 20.2, 64 / 1.6² = 25
  // is already band 4, and 40 / 1² = 40 is band 7. A negative weight is not refused: it gives a
  // negative result and band 0.
  const BmiRow rows[] = {
      {"62", "175", "20,2", 3}, {"74", "200", "18,5", 3},   {"64", "160", "25,0", 4},
      {"40", "100", "40,0", 7}, {"-62", "175", "-20,2", 0},
  };
  for (const BmiRow& row : rows) {
    Set("EnterWeight", row.weight);
    Set("EnterHeight", row.height);
    Click("ButtonCalcBMI");
    EXPECT_EQ(Text("BMIResult"), QString::fromLatin1(row.shown)) << row.weight;
    // All rows use the same window, so the last one also shows that band 0 replaces the 7 left by
    // the row before.
    EXPECT_EQ(Sveltara1().BmiCategory, row.band) << row.weight;
    EXPECT_EQ(Text("EnterWeight"), QString::fromLatin1(row.weight)) << "inputs stay as typed";
  }
  EXPECT_TRUE(errors.empty());
}

// The regional settings changed while the program runs: the window is told, as the platform
// tells every window (on Windows from its own settings message, not through the application
// object); the next calculation reads with the new separator.
TEST_F(WindowTest, ADecimalSeparatorChangedWhileRunningTakesEffect) {
  // sendEvent delivers at once, so the window has dealt with the change when this returns.
  const auto announce = [this] {
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(form.get(), &change);
  };
  const QLocale before;
  // A guard rather than closing lines, because the assertion below may leave the test early. The
  // default locale is shared by the process, and the window must be told of the return as well.
  const auto restore = qScopeGuard([&] {
    QLocale::setDefault(before);
    announce();
  });
  ASSERT_EQ(form->DecimalSeparator(), U'.');
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // Changing the default locale sends the window no event by itself.
  announce();
  EXPECT_EQ(form->DecimalSeparator(), U',');
  Set("EnterWeight", "62,5");
  Click("ButtonCalcBMI");
  // This is the real proof that the new separator is in use: with "." in force, "62,5" would be
  // refused. The "," in the result proves nothing, as it is fixed.
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Text("BMIResult"), QStringLiteral("20,4"));
}

struct FailingBmi {
  const char* weight;
  const char* height;
  const char* shown;  // the message as the display shows it
};

TEST_F(WindowTest, FailedBmiShowsTheMessageAndKeepsTheEarlierResult) {
  // The fourth row has two bad inputs and expects the overflow, so the weight is read before the
  // height. Zero height gives a different message for a zero weight (0 / 0) than for any real one.
  // 1e20 does not overflow as 9e99 does, yet still fails with a message of its own.
  const FailingBmi cases[] = {
      {"abc", "175", "'abc' is not a valid floating point value."},
      {"", "175", "'' is not a valid floating point value."},
      {"62", "x1", "'x1' is not a valid floating point value."},
      {"9e99", "abc", "Floating point overflow."},
      {"62", "0", "Floating point division by zero."},
      {"0", "0", "Invalid floating point operation."},
      {"1e20", "175", "Invalid floating point operation."},
  };
  for (const FailingBmi& c : cases) {
    SCOPED_TRACE(c.weight);
    Set("EnterWeight", "100");  // a good click first: band 4
    Set("EnterHeight", "200");
    Click("ButtonCalcBMI");
    // Cleared after the good click, so that the count below belongs to the failing click alone.
    errors.clear();
    Set("EnterWeight", c.weight);
    Set("EnterHeight", c.height);
    Click("ButtonCalcBMI");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].caption, QStringLiteral("Sveltara 1.1"));
    EXPECT_EQ(errors[0].text, QString::fromLatin1(c.shown));
    // 100 / 2² = 25 comes from the good click. Both the text and the band must survive, so that
    // the two still belong together.
    EXPECT_EQ(Text("BMIResult"), QStringLiteral("25,0"));
    EXPECT_EQ(Sveltara1().BmiCategory, 4);
  }
  // The window works as before.
  errors.clear();
  Set("EnterWeight", "62");
  Set("EnterHeight", "175");
  Click("ButtonCalcBMI");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Text("BMIResult"), QStringLiteral("20,2"));
}

// Everything is held as text, just as it is typed and shown. The ideal weight is expected with ","
// and the amount in the advice with the locale's separator, here ".".
struct IdealRow {
  const char* height;
  const char* wrist;
  const char* ankle;
  const char* legs;
  const char* weight;
  const char* ideal;
  const char* advice;
};

TEST_F(WindowTest, WeightButtonShowsTheIdealWeightAndTheAdvice) {
  // The ideal weight stays at 68.5 while the weight varies: 62 lacks 6.5, 68.3 is 0.2 off and
  // counts as almost optimal, and 69.1 is 0.6 over and gets an amount. The long fractions are
  // single-precision values shown to 15 digits: the nearest such number to 0.6 is
  // 0.600000023841858, and to 2.1 it is 2.09999990463257.
  const IdealRow rows[] = {
      {"175", "16", "23", "88", "62", "68,5", "You have to add 6.5 kg."},
      {"175", "16", "23", "88", "68.5", "68,5", "Your weight is optimal"},
      {"175", "16", "23", "88", "68.3", "68,5", "Your weight is almost optimal"},
      {"175", "16", "23", "88", "69.1", "68,5", "You have to drop 0.600000023841858 kg."},
      {"175", "16", "23", "88", "1e16", "68,5", "You have to drop 1.00000002725642E16 kg."},
      {"180", "17", "24", "90", "75", "77,1", "You have to add 2.09999990463257 kg."},
      {"175", "15", "18", "85", "63", "63,0", "Your weight is optimal"},
  };
  for (const IdealRow& row : rows) {
    SCOPED_TRACE(row.weight);
    Set("EnterHeight2", row.height);
    Set("EnterWrist", row.wrist);
    Set("EnterAnkle", row.ankle);
    Set("EnterLegsLength", row.legs);
    // The weight box is on the first page, yet this calculation reads it too.
    Set("EnterWeight", row.weight);
    Click("ButtonCalcWeight");
    EXPECT_EQ(Text("SVResult"), QString::fromLatin1(row.ideal));
    EXPECT_EQ(Text("EditWeightDiff"), QString::fromLatin1(row.advice));
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, TheDefaultsGiveTheWorkedExampleAfterATabSwitch) {
  ShowActive();
  Click("ButtonCalcBMI");
  // Ctrl+Tab leads to the second page, whose height box is not typed into here; the ideal weight
  // is worked out from what it holds after the switch.
  QTest::keyClick(Box("EnterWeight"), Qt::Key_Tab, Qt::ControlModifier);
  Click("ButtonCalcWeight");
  EXPECT_EQ(Text("BMIResult"), QStringLiteral("20,2"));
  EXPECT_EQ(Sveltara1().BmiCategory, 3);
  EXPECT_EQ(Text("SVResult"), QStringLiteral("68,5"));
  EXPECT_EQ(Text("EditWeightDiff"), QStringLiteral("You have to add 6.5 kg."));
  // The prefix is kept apart from the full text, and must match the direction: 62 is below 68.5,
  // so weight is to be added.
  EXPECT_EQ(Sveltara1().AdvicePrefix, QStringLiteral("You have to add "));
}

TEST_F(WindowTest, AdviceNeverDependsOnAnEarlierClick) {
  // No tab is switched in this test, so the second page's height is typed in directly.
  Set("EnterHeight2", "175");
  // The order makes leftovers visible: a "drop" is followed by two texts without an amount and
  // then by an "add". The amounts are 80 - 68.5 = 11.5 and 68.5 - 60 = 8.5.
  const std::pair<const char*, const char*> clicks[] = {
      {"80", "You have to drop 11.5 kg."},
      {"68.5", "Your weight is optimal"},
      {"68.3", "Your weight is almost optimal"},
      {"60", "You have to add 8.5 kg."},
  };
  for (const auto& [weight, advice] : clicks) {
    Set("EnterWeight", weight);
    Click("ButtonCalcWeight");
    EXPECT_EQ(Text("EditWeightDiff"), QString::fromLatin1(advice));
  }
}

struct FailingIdeal {
  const char* name;
  const char* box;  // the box given the bad text
  const char* text;
  const char* shown;
  bool idealWeightShown;  // the ideal weight was written before the failure
};

TEST_F(WindowTest, FailedIdealWeightKeepsWhatItHadWrittenAndNothingElse) {
  // The last two rows show the order of work: the ideal weight is calculated and written first,
  // and only then is the weight read and compared. A fault in any other box stops the click before
  // anything is written. A lone "." is read as zero, so it fails like a height of 0, and "16,5" is
  // refused because "." is the separator here.
  const FailingIdeal cases[] = {
      {"empty height", "EnterHeight2", "", "'' is not a valid floating point value.", false},
      {"bad wrist", "EnterWrist", "16,5", "'16,5' is not a valid floating point value.", false},
      {"huge wrist", "EnterWrist", "9e99", "Floating point overflow.", false},
      {"zero height", "EnterHeight2", "0", "Floating point division by zero.", false},
      {"lone separator", "EnterHeight2", ".", "Floating point division by zero.", false},
      {"huge ideal weight", "EnterWrist", "9e19", "Invalid floating point operation.", false},
      {"bad weight", "EnterWeight", "abc", "'abc' is not a valid floating point value.", true},
      {"huge difference", "EnterWeight", "9e99", "Floating point overflow.", true},
  };
  for (const FailingIdeal& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier good click: 80 kg at 175 cm is "drop 11.5".
    Set("EnterHeight2", "175");
    // Every box is filled again for each row, since the row before left a bad text in one of them.
    Set("EnterWrist", "16");
    Set("EnterAnkle", "23");
    Set("EnterLegsLength", "88");
    Set("EnterWeight", "80");
    Click("ButtonCalcWeight");
    // The earlier results, changed by hand so that any rewrite shows.
    Set("SVResult", "old");
    Set("EditWeightDiff", "typed by the user");
    errors.clear();

    // Only this one box differs from the good click, so the failure can have no other cause.
    Set(c.box, c.text);
    Click("ButtonCalcWeight");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].caption, QStringLiteral("Sveltara 1.1"));
    EXPECT_EQ(errors[0].text, QString::fromLatin1(c.shown));
    EXPECT_EQ(Text("SVResult"),
              c.idealWeightShown ? QStringLiteral("68,5") : QStringLiteral("old"));
    EXPECT_EQ(Text("EditWeightDiff"), QStringLiteral("typed by the user"));
    // The good click set this prefix, as 80 is above 68.5. It must outlast the failure even in the
    // rows where the ideal weight was rewritten.
    EXPECT_EQ(Sveltara1().AdvicePrefix, QStringLiteral("You have to drop "));
  }
}

// The full-stop rule itself is tested with the handlers (tests/handlers_test.cpp).

TEST_F(WindowTest, AnythingAHandlerThrowsIsShownAndGoesNoFurther) {
  // Three kinds of throw: the program's own exception, a standard one, and a value that carries no
  // message and so gets a fixed text. Each call must return normally for the next to run, and the
  // full stop is added to the message on the way to the display.
  RunGuarded([] { throw EConvertError("plain"); });
  RunGuarded([] { throw std::runtime_error("from the library"); });
  RunGuarded([] { throw 42; });
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].text, QStringLiteral("plain."));
  EXPECT_EQ(errors[1].text, QStringLiteral("from the library."));
  EXPECT_EQ(errors[2].text, QStringLiteral("Unknown error."));
}

TEST_F(WindowTest, TheRealMessageBoxHasTheTitleTheStopIconAndOneOkButton) {
  // With an empty sink errors are no longer collected in the fixture's list but appear in a real
  // message box, so this test looks at the box instead.
  SetErrorSink({});
  ShowActive();
  // Holds copies, because the box is looked at while open and checked after it has closed. The
  // starting values are ones the checks below reject, so a field left unfilled shows up.
  struct Seen {
    bool found = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool ok = false;
    bool modal = false;
  } seen;
  // Must be queued before the failing click, which blocks until the box is closed; the timer runs
  // in the box's own event loop.
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Nothing is recorded when another widget or none is modal, and the check of "found" then ends
    // the test.
    if (box == nullptr) return;
    seen.found = true;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.buttons = static_cast<int>(box->buttons().size());
    seen.ok = box->button(QMessageBox::Ok) != nullptr;
    seen.modal = box->windowModality() == Qt::ApplicationModal;
    // Comes last because it closes the box and lets the blocked click return.
    box->button(QMessageBox::Ok)->click();
  });
  Set("EnterWeight", "abc");
  Click("ButtonCalcBMI");  // returns once the box is closed
  ASSERT_TRUE(seen.found) << "no message box came up";
  EXPECT_EQ(seen.title, QStringLiteral("Sveltara 1.1"));
  EXPECT_EQ(seen.text, QStringLiteral("'abc' is not a valid floating point value."));
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_TRUE(seen.ok);
  EXPECT_TRUE(seen.modal);
  // After OK the window works as before.
  Set("EnterWeight", "62");
  Click("ButtonCalcBMI");
  // The height was never touched in this test, so its starting value of 175 gives the result
  // again.
  EXPECT_EQ(Text("BMIResult"), QStringLiteral("20,2"));
}

}  // namespace
}  // namespace sveltara::testing
