// The About page's link: colour and pointer follow the mouse, and any press asks the
// desktop to open the product page.
#include <QDesktopServices>
#include <QLabel>
#include <QUrl>
#include <QWindow>

#include "app/palette.h"
#include "report/build_settings.h"
#include "tests/app/window_fixture.h"

namespace sveltara::testing {
namespace {

class OpenRequests : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public Q_SLOTS:
  void open(const QUrl& url) { urls.append(url); }
};

class AboutPageTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    for (const char* scheme : {"http", "https"}) {
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &requests, "open");
    }
    ShowActive();
    QTest::mouseClick(TabStrip(), Qt::LeftButton, {}, TabStrip()->tabRect(2).center());
    ASSERT_EQ(Pages()->currentIndex(), 2);
    site = Find<QLabel>("AboutSite");
    page = Find("TabSheet3");
  }
  void TearDown() override {
    for (const char* scheme : {"http", "https"}) {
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
  const QPoint onLink = site->mapTo(form.get(), QPoint(5, 5));
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    requests.urls.clear();
    QTest::mouseClick(window, button, {}, onLink);
    QTest::qWait(QApplication::doubleClickInterval() + 50);  // no double click
    ASSERT_EQ(requests.urls.size(), 1) << button;
    EXPECT_EQ(requests.urls[0], QUrl(QString::fromUtf8(ProductPageUrl)));
  }
  requests.urls.clear();
  QTest::mouseDClick(window, Qt::LeftButton, {}, onLink);
  EXPECT_EQ(requests.urls.size(), 2) << "a double click is two presses";
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace sveltara::testing

#include "about_test.moc"
