// What a screen reader learns of the window, and the whole window worked by keyboard alone.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "app/palette.h"
#include "app/result_box.h"
#include "report/build_settings.h"
#include "tests/app/window_fixture.h"

namespace sveltara::testing {
namespace {

// Checks the window as a screen reader or keyboard user meets it: the role, name, state and text
// its controls report, the notification that follows a calculation, and the tab stops leading to
// the buttons. The tests share the fixture's `form` and `errors`, and reach a widget's accessible
// side through this one query, whose result Qt owns. Two small observers, an event filter and a
// URL slot, record what happens meanwhile. Tests that follow the focus call ShowActive first,
// since key presses go to QApplication::focusWidget(), which needs an active window.
QAccessibleInterface* Accessible(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

TEST_F(WindowTest, EveryControlHasANameAndRoleForScreenReaders) {
  const struct {
    const char* widget;
    QAccessible::Role role;
    QString name;
  } cases[] = {
      {"EnterWeight", QAccessible::EditableText, QStringLiteral("Your Weight (kg):")},
      {"EnterHeight", QAccessible::EditableText, QStringLiteral("Your Height (cm):")},
      {"BMIResult", QAccessible::EditableText, QStringLiteral("Body Mass Index:")},
      {"ButtonCalcBMI", QAccessible::Button, QStringLiteral("Calculate")},
      {"ListViewBMI", QAccessible::Table, QStringLiteral("BMI Table Results:")},
      {"EnterHeight2", QAccessible::EditableText, QStringLiteral("Your Height (cm):")},
      {"EnterWrist", QAccessible::EditableText, QStringLiteral("Your Wrist (cm):")},
      {"EnterAnkle", QAccessible::EditableText, QStringLiteral("Your Ankle (cm):")},
      {"EnterLegsLength", QAccessible::EditableText, QStringLiteral("Legs Length (cm):")},
      {"SVResult", QAccessible::EditableText, QStringLiteral("Ideal Weight (kg):")},
      {"EditWeightDiff", QAccessible::EditableText, QStringLiteral("Results:")},
      {"ButtonCalcWeight", QAccessible::Button, QStringLiteral("Calculate")},
      {"ButtonSaveResults", QAccessible::Button, QStringLiteral("Save Results")},
      {"AboutSite", QAccessible::Link, QString::fromUtf8(ProductPageUrl)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.widget);
    QAccessibleInterface* control = Accessible(Find(c.widget));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->role(), c.role);
    EXPECT_EQ(control->text(QAccessible::Name).toStdString(), c.name.toStdString());
  }

  // The pages are named by their tabs.
  QAccessibleInterface* tabs = Accessible(TabStrip());
  ASSERT_NE(tabs, nullptr);
  QStringList pageNames;
  for (int i = 0; i < tabs->childCount(); ++i) {
    QAccessibleInterface* tab = tabs->child(i);
    // Children of the strip need not all be tabs, so the role decides which of them give a page
    // name.
    if (tab != nullptr && tab->role() == QAccessible::PageTab) {
      pageNames << tab->text(QAccessible::Name);
    }
  }
  EXPECT_EQ(pageNames, (QStringList{QStringLiteral("Body Mass Index (BMI)"),
                                    QStringLiteral("Sveltara"), QStringLiteral("About")}));
  // The captions are what they were: nothing visible changed for this.
  EXPECT_EQ(Find<QLabel>("LabelYourWeight")->text(), QStringLiteral("Your Weight (kg):"));
}

// The constructor derives the remaining roles from the button and window colours. Each setColor
// without a group then sets the role for Active, Inactive and Disabled alike.
QPalette DarkPalette() {
  QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::ButtonText, Qt::white);
  dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
  return dark;
}

// The colour farthest from the background among a widget's drawn pixels, with the
// background taken at `inside` (a point the text does not reach), and their contrast.
double DrawnContrastRatio(QWidget* widget, QPoint inside) {
  const QImage image = widget->grab().toImage();
  const QColor background = image.pixelColor(inside);
  // 1.0 is the lowest ratio there is, so a widget showing nothing but its background yields 1.0.
  // Taking the maximum passes over the blended pixels at the edges of the letters, which contrast
  // less than their strokes.
  double best = 1.0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      best = std::max(best, ContrastRatio(image.pixelColor(x, y), background));
    }
  }
  return best;
}

TEST_F(WindowTest, ResultBoxesKeepTheGreyedFaceWithReadableText) {
  // The application palette is shared by the whole process, so it is kept here and put back at the
  // end.
  const QPalette system = QApplication::palette();
  const struct {
    const char* name;
    QPalette palette;
  } palettes[] = {{"light", system}, {"dark", DarkPalette()}};
  for (const auto& p : palettes) {
    SCOPED_TRACE(p.name);
    // The palette function on its own, as under any window palette.
    const QPalette box = ResultBoxPalette(p.palette);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      const QColor face = p.palette.color(group, QPalette::Window);
      EXPECT_EQ(box.color(group, QPalette::Base), face) << "the greyed face";
      EXPECT_GE(ContrastRatio(box.color(group, QPalette::Text), face), 4.5);
      // Bounded from both sides: at least 4.5:1 to be readable, yet below the contrast of the
      // palette's ordinary text, so that plain white or black would fail.
      EXPECT_LT(ContrastRatio(box.color(group, QPalette::Text), face),
                ContrastRatio(p.palette.color(group, QPalette::Text), face))
          << "greyed, not the plain text colour";
    }
    // The window as built under that system palette, and as drawn.
    QApplication::setPalette(p.palette);
    // A window of its own, built after setPalette, so that its construction already sees the
    // palette under test. It is destroyed before the next palette is set.
    TForm1 shown;
    shown.show();
    for (const char* name : {"BMIResult", "SVResult", "EditWeightDiff"}) {
      SCOPED_TRACE(name);
      auto* edit = shown.findChild<QLineEdit*>(QString::fromLatin1(name));
      ASSERT_NE(edit, nullptr);
      // Gives DrawnContrastRatio some letters to measure; an empty box would have no text pixels.
      SetEditText(edit, QStringLiteral("20,2"));
      const QPalette used = edit->palette();
      EXPECT_GE(ContrastRatio(used.color(QPalette::Active, QPalette::Text),
                              used.color(QPalette::Active, QPalette::Base)),
                4.5);
      // Five pixels in from the right edge, at half height, is taken as bare background: inside
      // the frame and clear of the short "20,2".
      EXPECT_GE(DrawnContrastRatio(edit, QPoint(edit->width() - 5, edit->height() / 2)), 4.5);
    }
    // EditWeightDiff is left out because it is an editable box, so its face is not tied to the
    // page colour.
    for (const char* name : {"BMIResult", "SVResult"}) {
      auto* edit = shown.findChild<QLineEdit*>(QString::fromLatin1(name));
      EXPECT_EQ(edit->palette().color(QPalette::Active, QPalette::Base),
                edit->parentWidget()->palette().color(QPalette::Active, QPalette::Window))
          << name << ": the face of the page around it";
    }
  }
  QApplication::setPalette(system);
}

TEST_F(WindowTest, ResultBoxesAreReachedReadAndCopiedButNotEdited) {
  ShowActive();
  Click("ButtonCalcBMI");
  QLineEdit* result = Box("BMIResult");
  Box("EnterHeight")->setFocus(Qt::TabFocusReason);
  // A real Tab press rather than setFocus on the result, because it is the tab order and the
  // selection made on arrival that are tested.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), result) << "a tab stop after the height";
  EXPECT_EQ(result->selectedText(), QStringLiteral("20,2")) << "selected whole, as a box is";
  QTest::keyClick(result, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("20,2"));
  // The whole text is still selected, so in an editable box "99" would replace "20,2" and
  // Backspace would leave "9".
  QTest::keyClicks(result, QStringLiteral("99"));
  QTest::keyClick(result, Qt::Key_Backspace);
  EXPECT_EQ(result->text(), QStringLiteral("20,2")) << "typing changes nothing";

  // What a screen reader is told: a focusable text that is read-only, without the editing
  // calls, whose whole text is one attribute run (a run that ends where it starts makes
  // Orca drop the last character).
  for (const char* name : {"BMIResult", "SVResult", "EnterWeight", "EditWeightDiff"}) {
    SCOPED_TRACE(name);
    // Holds for the four names listed: EnterWeight and EditWeightDiff are editable, BMIResult and
    // SVResult are not. A box added to the list has to fit this rule.
    const bool editable = QString::fromLatin1(name).startsWith(QLatin1String("E"));
    QAccessibleInterface* box = Accessible(Box(name));
    ASSERT_NE(box, nullptr);
    SetEditText(Box(name), QStringLiteral("62,5"));
    EXPECT_TRUE(box->state().focusable);
    EXPECT_EQ(box->state().readOnly, !editable);
    EXPECT_EQ(box->state().editable, editable);
    EXPECT_EQ(box->editableTextInterface() != nullptr, editable);
    QAccessibleTextInterface* text = box->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("62,5"));
    for (int offset = 0; offset < 4; ++offset) {
      // Neither expected value is -2, so a call that leaves start or end untouched fails. For the
      // four characters of "62,5", each offset from 0 to 3 must report the run 0 to 4.
      int start = -2, end = -2;
      (void)text->attributes(offset, &start, &end);
      EXPECT_EQ(start, 0) << offset;
      EXPECT_EQ(end, 4) << offset;
    }
    EXPECT_EQ(box->text(QAccessible::Value), QStringLiteral("62,5"));
  }
}

// The notification that a screen reader speaks when it is shown: its name as spoken, and
// how often it was shown.
struct Announcements : QObject {
  QStringList said;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      // The name is read while the Show event is being delivered, so the text has to be set before
      // the notification is shown; set afterwards, the old words would be recorded.
      said << Accessible(watched)->text(QAccessible::Name);
    }
    // False lets the event go on to the widget, so watching does not change how it is shown.
    return false;
  }
};

// Finds the notification by its role among the window's direct children, skipping those that are
// not widgets, such as layouts. Returns null when there is none, as before the first announcement.
QObject* Announcer(QWidget* window) {
  for (QObject* child : window->children()) {
    QAccessibleInterface* a = child->isWidgetType() ? Accessible(child) : nullptr;
    if (a != nullptr && a->role() == QAccessible::Notification) return child;
  }
  return nullptr;
}

TEST_F(WindowTest, CalculateHasTheResultSpokenInTheWindowsWordsWithoutMovingTheFocus) {
  ShowActive();
  // The first announcement makes the notification; watch it from then on.
  QTest::mouseClick(Find("ButtonCalcBMI"), Qt::LeftButton);
  QObject* announcer = Announcer(form.get());
  ASSERT_NE(announcer, nullptr) << "a notification for screen readers";
  Announcements heard;
  announcer->installEventFilter(&heard);
  const QAccessibleInterface* notification = Accessible(announcer);
  // The filter was installed after the first announcement, so that one is not in `heard.said` and
  // is checked by the name the notification still carries.
  EXPECT_EQ(notification->text(QAccessible::Name),
            QStringLiteral("Body Mass Index 20,2, Normal weight"));
  EXPECT_EQ(notification->rect().size(), QSize(0, 0)) << "nothing to see";
  EXPECT_FALSE(notification->state().focusable);
  EXPECT_EQ(QApplication::focusWidget(), Find("ButtonCalcBMI"))
      << "a click leaves the focus on the button it pressed";

  // At the default height of 175 cm this is 90 / 1.75² = 29.38..., shown as "29,3": the digits are
  // cut, not rounded.
  Set("EnterWeight", "90");
  QTest::keyClick(Find("ButtonCalcBMI"), Qt::Key_Space);
  // The second press gives the same words but must give a second Show event, which a widget gets
  // only if it was hidden in between.
  QTest::keyClick(Find("ButtonCalcBMI"), Qt::Key_Space);
  EXPECT_EQ(heard.said, (QStringList{QStringLiteral("Body Mass Index 29,3, Overweight"),
                                     QStringLiteral("Body Mass Index 29,3, Overweight")}))
      << "said again when calculated again";

  heard.said.clear();
  Set("EnterWeight", "62");
  // Turning to the second page copies the height there, so it comes before the calculation. The
  // advice is 68.5 - 62 = 6.5 kg; the ideal weight keeps a fixed comma, while the amount uses the
  // locale's separator.
  Pages()->setCurrentIndex(1);
  Click("ButtonCalcWeight");
  EXPECT_EQ(heard.said,
            QStringList{QStringLiteral("Ideal Weight (kg) 68,5, You have to add 6.5 kg.")});

  heard.said.clear();
  // Each calculation gets one unreadable number from its own inputs, the wrist here and the weight
  // below, which accounts for the two errors expected.
  Set("EnterWrist", "abc");
  Click("ButtonCalcWeight");
  Pages()->setCurrentIndex(0);
  Set("EnterWeight", "abc");
  Click("ButtonCalcBMI");
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_TRUE(heard.said.isEmpty()) << "an error has its message box, and nothing else";
}

// QDesktopServices calls its handler by method name, so this has to be a QObject with `open` as a
// slot. Q_OBJECT in a .cpp file is also why the .moc file is included at the end.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public Q_SLOTS:
  void open(const QUrl& url) { urls.append(url); }
};

TEST_F(WindowTest, AScreenReaderCanFollowTheLink) {
  UrlRecorder recorder;
  // Takes over https links for the length of the test, so the press ends in `recorder` and no
  // browser starts.
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
  QAccessibleActionInterface* actions = Accessible(Find("AboutSite"))->actionInterface();
  ASSERT_NE(actions, nullptr);
  EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  actions->doAction(QAccessibleActionInterface::pressAction());
  // Removed ahead of the checks below, since a failing ASSERT leaves the test at once and
  // `recorder` goes with it.
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  ASSERT_EQ(recorder.urls.size(), 1);
  EXPECT_EQ(recorder.urls[0], QUrl(QString::fromUtf8(ProductPageUrl)));
  EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, EveryButtonIsReachedAndPressedWithTheKeyboardAlone) {
  ShowActive();
  // Asks for the focus widget anew before each key, because every Tab moves it. `tabs` counts the
  // moves from wherever the focus is now, so the calls below depend on their order.
  const auto press = [](int tabs, Qt::Key key) {
    for (int i = 0; i < tabs; ++i)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), key);
  };
  // Four moves reach Calculate only when the focus starts one stop before the weight box.
  press(4, Qt::Key_Space);  // weight, height, the BMI, Calculate
  EXPECT_EQ(Text("BMIResult"), QStringLiteral("20,2"));

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_EQ(Pages()->currentIndex(), 1);
  // From the page's first box: wrist, ankle, legs length, Calculate.
  Box("EnterHeight2")->setFocus();
  press(4, Qt::Key_Space);
  EXPECT_EQ(Text("SVResult"), QStringLiteral("68,5"));

  bool dialogOpened = false;
  // Queued before the button is pressed, because the press does not return until the modal dialog
  // closes; the timer fires inside the dialog's own event loop. That also keeps `dialogOpened`
  // alive while the lambda refers to it.
  QTimer::singleShot(0, form.get(), [&dialogOpened] {
    auto* dialog = WaitForModal<QFileDialog>();
    if (dialog == nullptr) return;
    dialogOpened = true;
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  // Counted from the second page's Calculate, which kept the focus after the Space above.
  press(3, Qt::Key_Space);  // the ideal weight, the advice box, Save Results
  EXPECT_TRUE(dialogOpened);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace sveltara::testing

#include "accessibility_test.moc"
