// The About page's link: colour and pointer follow the mouse, and any press asks the
// desktop to open the product page.
#include <QAccessible>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QUrl>
#include <QWindow>

#include "app/palette.h"
#include "report/build_settings.h"
#include "tests/app/window_fixture.h"

namespace sveltara::testing {
namespace {

// Receives the URLs in place of a browser. QDesktopServices finds the slot by its name, so "open"
// has to match the string given in SetUp, and the class needs Q_OBJECT.
class OpenRequests : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public Q_SLOTS:
  void open(const QUrl& url) { urls.append(url); }
};

// Brings up the window on its third tab with URL opening diverted to requests, so each test starts
// with the link visible and can count what it asks for.
class AboutPageTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    for (const char* scheme : {"http", "https"}) {
      // URL handlers are registered for the whole process, so both schemes are diverted before any
      // click can reach the link.
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &requests, "open");
    }
    ShowActive();
    QTest::mouseClick(TabStrip(), Qt::LeftButton, {}, TabStrip()->tabRect(2).center());
    // A fatal failure in SetUp keeps the test body from running, so no test uses site or page
    // while they are still null.
    ASSERT_EQ(Pages()->currentIndex(), 2);
    site = Find<QLabel>("AboutSite");
    page = Find("TabSheet3");
  }
  void TearDown() override {
    for (const char* scheme : {"http", "https"}) {
      // The registration refers to a member of this fixture and must not outlast it.
      QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    WindowTest::TearDown();
  }

  // The colour the handlers chose; shown as is or in the shade that reads on the page.
  QColor LinkColour() const { return DesignedCaptionColour(site); }
  // Moves the pointer to a point of `widget` as the window system would.
  void MoveTo(QWidget* widget, QPoint at) const { QTest::mouseMove(widget, at); }
  QPoint BarePage() const { return {300, 100}; }

  OpenRequests requests;
  QLabel* site = nullptr;
  QWidget* page = nullptr;
};

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

TEST_F(AboutPageTest, LinkTurnsRedWithAPointingHandAndBlueOverTheBarePage) {
  EXPECT_EQ(LinkColour(), kBlue);
  EXPECT_EQ(site->cursor().shape(), Qt::ArrowCursor);
  MoveTo(page, BarePage());
  MoveTo(site, {5, 5});
  EXPECT_EQ(LinkColour(), kRed);
  EXPECT_EQ(site->cursor().shape(), Qt::PointingHandCursor);
  MoveTo(page, BarePage());
  EXPECT_EQ(LinkColour(), kBlue);
  EXPECT_EQ(site->cursor().shape(), Qt::PointingHandCursor) << "the hand stays for the run";
}

// Blue comes back through a move over the page itself, not through the link losing the pointer, so
// going straight to a neighbouring label keeps the red.
TEST_F(AboutPageTest, LinkStaysRedWhenThePointerLeavesOverAnotherLabel) {
  MoveTo(site, {5, 5});
  MoveTo(Find("AboutEmail"), {5, 5});
  MoveTo(Find("ProgramIcon"), {5, 5});
  EXPECT_EQ(LinkColour(), kRed);
  // Also across a page switch, until the pointer next crosses the bare page.
  QTest::mouseClick(TabStrip(), Qt::LeftButton, {}, TabStrip()->tabRect(0).center());
  QTest::mouseClick(TabStrip(), Qt::LeftButton, {}, TabStrip()->tabRect(2).center());
  EXPECT_EQ(LinkColour(), kRed);
  MoveTo(page, BarePage());
  EXPECT_EQ(LinkColour(), kBlue);
}

TEST_F(AboutPageTest, EveryButtonPressMakesOneOpenRequest) {
  // Through the window, as the window system delivers them.
  QWindow* window = form->windowHandle();
  // The clicks go to the native window, so the point inside the label is converted to the form's
  // coordinates.
  const QPoint onLink = site->mapTo(form.get(), QPoint(5, 5));
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    // Emptied for each button, so that a size of 1 also shows that the release adds no second
    // request.
    requests.urls.clear();
    QTest::mouseClick(window, button, {}, onLink);
    QTest::qWait(QApplication::doubleClickInterval() + 50);  // no double click
    // Fatal, since the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(requests.urls.size(), 1) << button;
    EXPECT_EQ(requests.urls[0], QUrl(QString::fromUtf8(ProductPageUrl)));
  }
  requests.urls.clear();
  // Qt hands a widget the second press of a pair as a double-click event, so two requests mean
  // that the link answers that event as well as a plain press.
  QTest::mouseDClick(window, Qt::LeftButton, {}, onLink);
  EXPECT_EQ(requests.urls.size(), 2) << "a double click is two presses";
  EXPECT_TRUE(errors.empty());
}

TEST_F(AboutPageTest, TheLinkIsATabStopWithAFocusRingAndOpensWithReturnOrSpace) {
  const QUrl product(QString::fromUtf8(ProductPageUrl));
  QTest::mouseClick(site, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(site->hasFocus()) << "a click draws no focus ring under the mouse";
  // The baseline for the focus ring, taken while the label has no focus.
  const QImage unfocused = site->grab().toImage();

  // Starting from the tab strip makes a single Tab prove that the link is next in the focus order.
  TabStrip()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(TabStrip(), Qt::Key_Tab);
  ASSERT_TRUE(site->hasFocus()) << "the tab stop after the tab strip";
  EXPECT_NE(site->grab().toImage(), unfocused) << "a visible focus ring";
  QAccessibleInterface* link = QAccessible::queryAccessibleInterface(site);
  EXPECT_EQ(link->role(), QAccessible::Link);
  EXPECT_EQ(link->text(QAccessible::Name), product.toString());
  EXPECT_TRUE(link->state().focused);

  // Drops the request made by the mouse click above, so the list can be compared with exactly
  // three entries.
  requests.urls.clear();
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    QTest::keyClick(site, key);
  }
  EXPECT_EQ(requests.urls, (QList<QUrl>{product, product, product}));
  requests.urls.clear();
  QTest::keyClick(site, Qt::Key_A);
  // Return opens the page only without Control, so this checks that the modifiers count and not
  // just the key.
  QTest::keyClick(site, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(requests.urls.isEmpty()) << "other keys open nothing";
  QTest::keyClick(site, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), TabStrip()) << "and Tab goes on";
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace sveltara::testing

#include "about_test.moc"
