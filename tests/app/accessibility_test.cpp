// What a screen reader learns of the window, and the whole window worked by keyboard alone.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>
#include <QUrl>

#include "report/build_settings.h"
#include "tests/app/window_fixture.h"

namespace sveltara::testing {
namespace {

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
    if (tab != nullptr && tab->role() == QAccessible::PageTab) {
      pageNames << tab->text(QAccessible::Name);
    }
  }
  EXPECT_EQ(pageNames, (QStringList{QStringLiteral("Body Mass Index (BMI)"),
                                    QStringLiteral("Sveltara"), QStringLiteral("About")}));
  // The captions are what they were: nothing visible changed for this.
  EXPECT_EQ(Find<QLabel>("LabelYourWeight")->text(), QStringLiteral("Your Weight (kg):"));
}

class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public Q_SLOTS:
  void open(const QUrl& url) { urls.append(url); }
};

TEST_F(WindowTest, AScreenReaderCanFollowTheLink) {
  UrlRecorder recorder;
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
  QAccessibleActionInterface* actions = Accessible(Find("AboutSite"))->actionInterface();
  ASSERT_NE(actions, nullptr);
  EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  actions->doAction(QAccessibleActionInterface::pressAction());
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  ASSERT_EQ(recorder.urls.size(), 1);
  EXPECT_EQ(recorder.urls[0], QUrl(QString::fromUtf8(ProductPageUrl)));
  EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, EveryButtonIsReachedAndPressedWithTheKeyboardAlone) {
  ShowActive();
  const auto press = [](int tabs, Qt::Key key) {
    for (int i = 0; i < tabs; ++i)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), key);
  };
  press(3, Qt::Key_Space);  // weight, height, Calculate
  EXPECT_EQ(Text("BMIResult"), QStringLiteral("20,2"));

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_EQ(Pages()->currentIndex(), 1);
  // From the page's first box: wrist, ankle, legs length, Calculate.
  Box("EnterHeight2")->setFocus();
  press(4, Qt::Key_Space);
  EXPECT_EQ(Text("SVResult"), QStringLiteral("68,5"));

  bool dialogOpened = false;
  QTimer::singleShot(0, form.get(), [&dialogOpened] {
    auto* dialog = WaitForModal<QFileDialog>();
    if (dialog == nullptr) return;
    dialogOpened = true;
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  press(2, Qt::Key_Space);  // the advice box, Save Results
  EXPECT_TRUE(dialogOpened);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace sveltara::testing

#include "accessibility_test.moc"
