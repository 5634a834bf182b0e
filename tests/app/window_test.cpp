// The window as the user meets it: start state, frame, layout, captions, tab switches,
// typed limits and keyboard.
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QWindow>

#include "app/header_strip.h"
#include "app/palette.h"
#include "calc/bmi.h"
#include "tests/app/window_fixture.h"

namespace sveltara::testing {
namespace {

struct BoxAtStart {
  const char* name;
  const char* text;
  int typedLimit;  // 32767: none
  bool enabled;
};

TEST_F(WindowTest, StartsOnTheFirstPageWithTheDefaults) {
  const BoxAtStart boxes[] = {
      {"EnterWeight", "62", 4, true},      {"EnterHeight", "175", 3, true},
      {"BMIResult", "", 32767, false},     {"EnterHeight2", "", 3, true},
      {"EnterWrist", "16", 4, true},       {"EnterAnkle", "23", 4, true},
      {"EnterLegsLength", "88", 4, true},  {"SVResult", "", 32767, false},
      {"EditWeightDiff", "", 32767, true},
  };
  for (const BoxAtStart& box : boxes) {
    SCOPED_TRACE(box.name);
    EXPECT_EQ(Text(box.name), QString::fromLatin1(box.text));
    EXPECT_EQ(TypedLimit(Box(box.name)), box.typedLimit);
    EXPECT_EQ(Box(box.name)->isEnabled(), box.enabled);
    EXPECT_FALSE(Box(box.name)->isReadOnly());
  }
  EXPECT_EQ(Pages()->currentWidget(), Find("TabSheet1"));
  EXPECT_EQ(Sveltara1().BmiCategory, 0);
  EXPECT_TRUE(Sveltara1().ReportLines.empty());
  EXPECT_TRUE(Sveltara1().AdvicePrefix.isEmpty());
  EXPECT_TRUE(Sveltara1().ProgramDir.isEmpty());
  EXPECT_EQ(Form1, form.get());
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Sveltara 1.1"));
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Sveltara 1.1"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, IsAFixedDialogFrameCentredOnTheDesktop) {
  EXPECT_EQ(form->size(), QSize(418, 249));
  EXPECT_EQ(form->minimumSize(), form->maximumSize());
  const Qt::WindowFlags flags = form->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  const QRect desktop = form->screen()->virtualGeometry();
  EXPECT_EQ(form->pos(), DesktopCentre(desktop, form->size()));
}

TEST_F(WindowTest, AMaximiseOrFullScreenRequestLeavesTheWindowAsItWas) {
  // What Qt's own title bar on Wayland asks for when its Maximise is pressed.
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  const QRect before = form->geometry();
  for (Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
    SCOPED_TRACE(state);
    form->windowHandle()->setWindowStates(state);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->windowState(), Qt::WindowNoState);
    EXPECT_EQ(form->windowHandle()->windowStates(), Qt::WindowNoState);
    EXPECT_EQ(form->geometry(), before);
  }
}

TEST_F(WindowTest, TitleBarAndAboutPageShowTheProgramIcon) {
  // Compared premultiplied, the form a pixmap holds: converting back rounds the translucent
  // edge pixels by one step or not depending on the processor's vector unit.
  constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
  const QImage expected =
      QImage(QStringLiteral(":/icons/sveltara-32.png")).convertToFormat(kFormat);
  ASSERT_EQ(expected.size(), QSize(32, 32));
  const QIcon icon = form->windowIcon();
  EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
  EXPECT_EQ(icon.pixmap(32).toImage().convertToFormat(kFormat), expected);
  const QPixmap shown = Find<QLabel>("ProgramIcon")->pixmap();
  EXPECT_EQ(shown.toImage().convertToFormat(kFormat), expected);
}

TEST(DesktopCentre, CentresOnTheWholeDesktopButNeverBeforeItsOrigin) {
  struct Case {
    QRect desktop;
    QSize window;
    QPoint expected;
  } cases[] = {
      {{0, 0, 1280, 1024}, {418, 249}, {431, 387}},
      {{0, 0, 3840, 1080}, {418, 249}, {1711, 415}},  // two monitors side by side
      {{-1920, 0, 3840, 1080}, {418, 249}, {-209, 415}},
      {{0, 0, 400, 200}, {418, 249}, {0, 0}},  // larger than the desktop
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DesktopCentre(c.desktop, c.window), c.expected);
  }
}

struct Placed {
  const char* name;
  QRect geometry;
};

TEST_F(WindowTest, ControlsSitWhereTheyWereDrawn) {
  const Placed controls[] = {
      {"PageControl1", {8, 8, 401, 233}},        {"EnterWeight", {104, 16, 33, 21}},
      {"EnterHeight", {104, 40, 33, 21}},        {"BMIResult", {104, 64, 33, 21}},
      {"ButtonCalcBMI", {32, 120, 81, 25}},      {"Header1", {160, 16, 218, 17}},
      {"ListViewBMI", {160, 40, 218, 137}},      {"EnterHeight2", {104, 16, 33, 21}},
      {"EnterWrist", {104, 40, 33, 21}},         {"EnterAnkle", {104, 64, 33, 21}},
      {"EnterLegsLength", {104, 88, 33, 21}},    {"ButtonCalcWeight", {160, 72, 105, 25}},
      {"SVResult", {104, 112, 33, 21}},          {"EditWeightDiff", {208, 16, 169, 21}},
      {"ButtonSaveResults", {272, 72, 105, 25}}, {"ProgramIcon", {8, 8, 32, 32}},
  };
  for (const Placed& control : controls) {
    EXPECT_EQ(Find(control.name)->geometry(), control.geometry) << control.name;
  }
  // Labels keep their place and take the width of their caption.
  const Placed labels[] = {
      {"LabelYourWeight", {16, 19, 0, 0}},  {"LabelYourHeight", {16, 43, 0, 0}},
      {"LabelBMI", {16, 67, 0, 0}},         {"LabelNote", {16, 184, 0, 0}},
      {"LabelYourHeight2", {16, 19, 0, 0}}, {"LabelYourWrist", {16, 43, 0, 0}},
      {"LabelYourAnkle", {16, 67, 0, 0}},   {"LabelLegsLength", {16, 91, 0, 0}},
      {"LabelSV", {16, 115, 0, 0}},         {"LabelWeightDiff", {160, 20, 0, 0}},
      {"AboutProgTitle", {48, 8, 0, 0}},    {"AboutAbout", {48, 24, 0, 0}},
      {"AboutAuthor", {8, 144, 0, 0}},      {"AboutEmail", {8, 160, 0, 0}},
      {"AboutSite", {8, 176, 0, 0}},
  };
  for (const Placed& label : labels) {
    EXPECT_EQ(Find(label.name)->pos(), label.geometry.topLeft()) << label.name;
  }
  const char* captions[] = {"Body Mass Index (BMI)", "Sveltara", "About"};
  ASSERT_EQ(Pages()->count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Pages()->tabText(i), QString::fromLatin1(captions[i]));
  }
}

struct Caption {
  const char* name;
  const char* text;
  QColor color;
  bool bold = false;
  bool underline = false;
};

TEST_F(WindowTest, CaptionsHaveTheirTextsAndColours) {
  const QColor navy(0, 0, 128), red(255, 0, 0), maroon(128, 0, 0), teal(0, 128, 128),
      blue(0, 0, 255);
  const Caption captions[] = {
      {"LabelYourWeight", "Your Weight (kg):", navy},
      {"LabelYourHeight", "Your Height (cm):", navy},
      {"LabelBMI", "Body Mass Index:", red},
      {"LabelNote", "NOTE: This formula is not correct for pregnant, bodybuilders and youth", navy},
      {"LabelYourHeight2", "Your Height (cm):", navy},
      {"LabelYourWrist", "Your Wrist (cm):", navy},
      {"LabelYourAnkle", "Your Ankle (cm):", navy},
      {"LabelLegsLength", "Legs Length (cm):", navy},
      {"LabelSV", "Ideal Weight (kg):", red},
      {"LabelWeightDiff", "Results:", navy},
      {"AboutProgTitle", "Sveltara 1.0", navy, true},
      {"AboutAbout", "calculates optimal body weight", maroon},
      {"AboutAuthor", "Author: Sveltara Developers", navy, true},
      {"AboutEmail", "Email: sveltara@example.com", teal, true},
      {"AboutSite", "https://www.example.com/sveltara/", blue, false, true},
  };
  for (const Caption& caption : captions) {
    SCOPED_TRACE(caption.name);
    const auto* label = Find<QLabel>(caption.name);
    EXPECT_EQ(label->text(), QString::fromLatin1(caption.text));
    // Shown in that colour, or in a shade of it where the palette needs one to read well.
    EXPECT_EQ(DesignedCaptionColour(label), caption.color);
    EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText).hsvHue(),
              caption.color.hsvHue());
    EXPECT_EQ(label->font().bold(), caption.bold);
    EXPECT_EQ(label->font().underline(), caption.underline);
  }
  EXPECT_EQ(Find<QPushButton>("ButtonCalcBMI")->text(), QStringLiteral("Calculate"));
  EXPECT_EQ(Find<QPushButton>("ButtonCalcWeight")->text(), QStringLiteral("Calculate"));
  EXPECT_EQ(Find<QPushButton>("ButtonSaveResults")->text(), QStringLiteral("Save Results"));
  EXPECT_EQ(Find<HeaderStrip>("Header1")->text(),
            QString(19, QLatin1Char(' ')) + QStringLiteral("BMI Table Results: "));
}

TEST_F(WindowTest, EveryControlOnEveryPageShowsTheWindowsFont) {
  const QFontInfo window(form->font());
  EXPECT_EQ(window.pixelSize(), 11);
  const QStringList families = {QStringLiteral("FreeSans"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Arial"), QStringLiteral("Helvetica")};
  EXPECT_TRUE(families.contains(window.family())) << window.family().toStdString();
  for (const QWidget* widget : form->findChildren<QWidget*>()) {
    SCOPED_TRACE(widget->objectName().toStdString());
    const QFontInfo shown(widget->font());
    EXPECT_EQ(shown.family(), window.family());
    EXPECT_EQ(shown.pixelSize(), 11);
  }
}

// The right end of the caption's ink, in page coordinates.
int InkRight(const QLabel* label) {
  const QFontMetrics metrics(label->font());
  return label->x() + metrics.boundingRect(label->text()).right();
}

TEST_F(WindowTest, EveryCaptionFitsWithoutClippingOrOverlap) {
  // Each label on the calculation pages ends before the box to its right.
  const std::pair<const char*, int> rightNeighbours[] = {
      {"LabelYourWeight", 104},  {"LabelYourHeight", 104}, {"LabelBMI", 104},
      {"LabelYourHeight2", 104}, {"LabelYourWrist", 104},  {"LabelYourAnkle", 104},
      {"LabelLegsLength", 104},  {"LabelSV", 104},         {"LabelWeightDiff", 208},
  };
  for (const auto& [name, boxLeft] : rightNeighbours) {
    EXPECT_LT(InkRight(Find<QLabel>(name)), boxLeft) << name;
  }
  // Every label shows its whole caption inside its page.
  for (QLabel* label : form->findChildren<QLabel*>()) {
    if (label->text().isEmpty()) continue;
    SCOPED_TRACE(label->objectName().toStdString());
    const QFontMetrics metrics(label->font());
    if (!label->wordWrap()) {
      EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()));
    }
    EXPECT_LE(label->geometry().right(), label->parentWidget()->width());
  }
  for (const char* name : {"ButtonCalcBMI", "ButtonCalcWeight", "ButtonSaveResults"}) {
    const auto* button = Find<QPushButton>(name);
    EXPECT_LT(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width() - 8)
        << name;
  }
  for (int i = 0; i < Pages()->count(); ++i) {
    EXPECT_GE(TabStrip()->tabRect(i).width(),
              TabStrip()->fontMetrics().horizontalAdvance(Pages()->tabText(i)));
  }
}

TEST_F(WindowTest, BandListShowsTheEightBandsInTwoColumns) {
  auto* list = Find<QTableWidget>("ListViewBMI");
  ASSERT_EQ(list->rowCount(), 8);
  ASSERT_EQ(list->columnCount(), 2);
  EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("BMI"));
  EXPECT_EQ(list->horizontalHeaderItem(1)->text(), QStringLiteral("Result"));
  EXPECT_EQ(list->columnWidth(0), 60);
  EXPECT_EQ(list->columnWidth(1), 154);
  for (int row = 0; row < 8; ++row) {
    const BmiBand& band = kBmiBands[static_cast<std::size_t>(row)];
    EXPECT_EQ(list->item(row, 0)->text(), QString::fromUtf8(band.caption));
    EXPECT_EQ(list->item(row, 1)->text(), QString::fromUtf8(band.result));
    EXPECT_TRUE(list->item(row, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(list->item(row, 1)->flags() & Qt::ItemIsEditable);
  }
  EXPECT_TRUE(list->showGrid());
  EXPECT_FALSE(list->verticalHeader()->isVisible());
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_FALSE(list->tabKeyNavigation());
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  EXPECT_EQ(list->verticalScrollBar()->maximum(), 0) << "all eight rows fit";
  // The selection is not drawn while the list has no focus.
  EXPECT_EQ(list->palette().color(QPalette::Inactive, QPalette::Highlight).alpha(), 0);
}

TEST_F(WindowTest, BandCaptionIsEditedInPlaceAndEscapeKeepsTheOld) {
  ShowActive();
  auto* list = Find<QTableWidget>("ListViewBMI");
  QWidget* viewport = list->viewport();
  const QPoint caption = list->visualItemRect(list->item(3, 0)).center();
  const QPoint result = list->visualItemRect(list->item(3, 1)).center();

  // The in-place editor: a line edit inside the list that has the focus.
  auto editor = [list] {
    auto* focus = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return focus != nullptr && list->isAncestorOf(focus) ? focus : nullptr;
  };
  auto clickTwice = [&](QPoint at) {
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);  // selects the row
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);  // a second click edits
  };
  auto editCaption = [&](const char* typed, Qt::Key finish) {
    clickTwice(caption);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() != nullptr; }));
    editor()->selectAll();
    QTest::keyClicks(editor(), QString::fromLatin1(typed));
    QTest::keyClick(editor(), finish);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() == nullptr; }));
  };
  editCaption("normal", Qt::Key_Escape);
  EXPECT_EQ(list->item(3, 0)->text(), QStringLiteral("18.5 - 25"));
  editCaption("18.5 - 24.9", Qt::Key_Return);
  EXPECT_EQ(list->item(3, 0)->text(), QStringLiteral("18.5 - 24.9"));

  // The result column cannot be edited.
  clickTwice(result);
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(list->item(3, 1)->text(), QStringLiteral("Normal weight"));
}

// How the user switches pages.
enum class Switch {
  ClickSecondTab,
  ClickAboutTab,
  ClickCurrentTab,
  ArrowRight,
  CtrlTab,
  CtrlShiftTab
};

struct SwitchCase {
  const char* name;
  const char* height;        // EnterHeight before the switch
  const char* typedHeight2;  // EnterHeight2 before the switch
  Switch how;
  int pageAfter;
  const char* height2After;
};

TEST_F(WindowTest, EverySwitchByTheUserCopiesTheHeightUnchecked) {
  const SwitchCase cases[] = {
      {"mouse on the second tab", "175", "", Switch::ClickSecondTab, 1, "175"},
      {"mouse on About", "180", "170", Switch::ClickAboutTab, 2, "180"},
      {"arrow key on the tab strip", "160", "", Switch::ArrowRight, 1, "160"},
      {"Ctrl+Tab", "175", "180", Switch::CtrlTab, 1, "175"},
      {"Ctrl+Shift+Tab wraps to the last page", "175", "", Switch::CtrlShiftTab, 2, "175"},
      {"an empty height", "", "180", Switch::ClickSecondTab, 1, ""},
      {"not a number", "abc", "", Switch::ClickSecondTab, 1, "abc"},
      {"longer than the box takes", "1750", "", Switch::ClickSecondTab, 1, "1750"},
      {"a click on the tab already shown", "175", "180", Switch::ClickCurrentTab, 0, "180"},
  };
  ShowActive();
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pages()->setCurrentIndex(0);
    Set("EnterHeight", c.height);
    Set("EnterHeight2", c.typedHeight2);
    switch (c.how) {
      case Switch::ClickSecondTab:
        QTest::mouseClick(TabStrip(), Qt::LeftButton, {}, TabStrip()->tabRect(1).center());
        break;
      case Switch::ClickAboutTab:
        QTest::mouseClick(TabStrip(), Qt::LeftButton, {}, TabStrip()->tabRect(2).center());
        break;
      case Switch::ClickCurrentTab:
        QTest::mouseClick(TabStrip(), Qt::LeftButton, {}, TabStrip()->tabRect(0).center());
        break;
      case Switch::ArrowRight:
        TabStrip()->setFocus();
        QTest::keyClick(TabStrip(), Qt::Key_Right);
        break;
      case Switch::CtrlTab:
        QTest::keyClick(Box("EnterWeight"), Qt::Key_Tab, Qt::ControlModifier);
        break;
      case Switch::CtrlShiftTab:
        QTest::keyClick(Box("EnterWeight"), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        break;
    }
    EXPECT_EQ(Pages()->currentIndex(), c.pageAfter);
    EXPECT_EQ(Text("EnterHeight2"), QString::fromLatin1(c.height2After));
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, TypedLimitsBindTheUserButNotTheProgram) {
  const std::pair<const char*, int> limits[] = {
      {"EnterWeight", 4}, {"EnterHeight", 3},     {"EnterHeight2", 3},    {"EnterWrist", 4},
      {"EnterAnkle", 4},  {"EnterLegsLength", 4}, {"EditWeightDiff", 40},
  };
  for (const auto& [name, limit] : limits) {
    QLineEdit* box = Box(name);
    box->clear();
    QTest::keyClicks(box, QStringLiteral("1234567890123456789012345678901234567890"));
    EXPECT_EQ(box->text().size(), limit) << name;
  }
  // A longer text set by the program stays whole; the user may shorten it, and may type
  // again only once it is back under the limit.
  QLineEdit* height2 = Box("EnterHeight2");
  SetEditText(height2, QStringLiteral("12345"));
  EXPECT_EQ(height2->text(), QStringLiteral("12345"));
  QTest::keyClick(height2, Qt::Key_End);
  QTest::keyClicks(height2, QStringLiteral("6"));
  EXPECT_EQ(height2->text(), QStringLiteral("12345"));
  QTest::keyClick(height2, Qt::Key_Backspace);
  QTest::keyClicks(height2, QStringLiteral("6"));
  EXPECT_EQ(height2->text(), QStringLiteral("1234"));
  QTest::keyClick(height2, Qt::Key_Backspace);
  QTest::keyClick(height2, Qt::Key_Backspace);
  QTest::keyClicks(height2, QStringLiteral("789"));
  EXPECT_EQ(height2->text(), QStringLiteral("127"));
}

// The name of the control that has the focus; the tab strip stands for its page control.
std::string FocusName(const QTabWidget* pages) {
  const QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return "(none)";
  if (focus == pages->tabBar()) return "PageControl1";
  return focus->objectName().toStdString();
}

TEST_F(WindowTest, TabWalksThePageInItsOrderFromTheTabStrip) {
  ShowActive();
  EXPECT_EQ(FocusName(Pages()), "PageControl1") << "the first control in tab order";
  const std::vector<std::string> firstPage = {"EnterWeight", "EnterHeight", "ButtonCalcBMI",
                                              "ListViewBMI", "PageControl1"};
  for (const std::string& expected : firstPage) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusName(Pages()), expected);
  }
  QTest::keyClick(TabStrip(), Qt::Key_Right);
  const std::vector<std::string> secondPage = {
      "EnterHeight2",     "EnterWrist",     "EnterAnkle",        "EnterLegsLength",
      "ButtonCalcWeight", "EditWeightDiff", "ButtonSaveResults", "PageControl1"};
  for (const std::string& expected : secondPage) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusName(Pages()), expected);
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(FocusName(Pages()), "ButtonSaveResults");
}

TEST_F(WindowTest, EnterAndEscapePressNoButtonFromAnEditBox) {
  ShowActive();
  Box("EnterWeight")->setFocus();
  QTest::keyClick(Box("EnterWeight"), Qt::Key_Return);
  QTest::keyClick(Box("EnterWeight"), Qt::Key_Escape);
  EXPECT_TRUE(Text("BMIResult").isEmpty());
  EXPECT_TRUE(form->isVisible());
  // A button that has the focus is pressed by Space or Enter, as on any desktop.
  auto* calculate = Find<QPushButton>("ButtonCalcBMI");
  calculate->setFocus();
  QTest::keyClick(calculate, Qt::Key_Return);
  EXPECT_EQ(Text("BMIResult"), QStringLiteral("20,2"));
}

TEST_F(WindowTest, EveryComponentCarriesItsName) {
  for (const char* name :
       {"PageControl1",     "TabSheet1",        "TabSheet2",       "TabSheet3",
        "LabelYourWeight",  "EnterWeight",      "EnterHeight",     "LabelYourHeight",
        "LabelBMI",         "BMIResult",        "ButtonCalcBMI",   "Header1",
        "ListViewBMI",      "LabelNote",        "ProgramIcon",     "AboutProgTitle",
        "AboutAbout",       "AboutAuthor",      "AboutEmail",      "AboutSite",
        "LabelYourHeight2", "EnterHeight2",     "LabelYourWrist",  "EnterWrist",
        "LabelYourAnkle",   "EnterAnkle",       "EnterLegsLength", "LabelLegsLength",
        "ButtonCalcWeight", "SVResult",         "LabelSV",         "LabelWeightDiff",
        "EditWeightDiff",   "ButtonSaveResults"}) {
    EXPECT_NE(form->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
  }
}

}  // namespace
}  // namespace sveltara::testing
