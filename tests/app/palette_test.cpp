// One look under the desktop's palette, light or dark: the window follows it as the message
// box and the save dialog do, and every text reads at least 4.5:1 on what is behind it,
// the coloured captions too. The ratios are taken from the widgets' own palettes and, for
// the captions, from the pixels drawn behind them.
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTabBar>
#include <QTableWidget>
#include <algorithm>
#include <map>

#include "app/header_strip.h"
#include "app/palette.h"
#include "tests/app/window_fixture.h"

namespace sveltara::testing {
namespace {

struct Colours {
  QRgb window, windowText, base, text, button, buttonText, highlight, highlightedText;
  QRgb disabledWindow, disabledText, disabledBase;
};

QPalette PaletteOf(const Colours& c) {
  QPalette palette = QApplication::palette();
  const std::pair<QPalette::ColorRole, QRgb> roles[] = {
      {QPalette::Window, c.window},       {QPalette::WindowText, c.windowText},
      {QPalette::Base, c.base},           {QPalette::Text, c.text},
      {QPalette::Button, c.button},       {QPalette::ButtonText, c.buttonText},
      {QPalette::Highlight, c.highlight}, {QPalette::HighlightedText, c.highlightedText},
      {QPalette::AlternateBase, c.base},  {QPalette::PlaceholderText, c.text},
  };
  for (const auto& [role, rgb] : roles) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      palette.setColor(group, role, QColor(rgb));
    }
  }
  const std::pair<QPalette::ColorRole, QRgb> disabled[] = {
      {QPalette::Window, c.disabledWindow}, {QPalette::Button, c.disabledWindow},
      {QPalette::Base, c.disabledBase},     {QPalette::WindowText, c.disabledText},
      {QPalette::Text, c.disabledText},     {QPalette::ButtonText, c.disabledText},
  };
  for (const auto& [role, rgb] : disabled)
    palette.setColor(QPalette::Disabled, role, QColor(rgb));
  return palette;
}

// Dark palettes as Qt gets them from the desktop (read from the running platform themes).
// GNOME: qt6-gtk-platformtheme under GTK_THEME=Adwaita:dark.
const Colours kAdwaitaDark = {0xFF323232, 0xFFF0F0F0, 0xFF242424, 0xFFF0F0F0,
                              0xFF323232, 0xFFF0F0F0, 0xFF308CC6, 0xFFF0F0F0,
                              0xFF323232, 0xFF828282, 0xFF323232};
// KDE: a kdeglobals with the Breeze Dark colour scheme.
const Colours kBreezeDark = {0xFF2A2E32, 0xFFFCFCFC, 0xFF1B1E20, 0xFFFCFCFC, 0xFF31363B, 0xFFFCFCFC,
                             0xFF3DAEE9, 0xFFFCFCFC, 0xFF31363B, 0xFF626C76, 0xFF31363B};

// The colour most pixels of `area` show: behind a caption, its background.
QColor Background(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x)
      ++counts[image.pixel(x, y)];
  }
  auto most = counts.begin();
  for (auto it = counts.begin(); it != counts.end(); ++it) {
    if (it->second > most->second) most = it;
  }
  return QColor(most->first);
}

class PaletteTest : public WindowTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    system_ = QApplication::palette();
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    QApplication::setPalette(system_);
  }

  // Sets the desktop's palette by name ("platform" keeps this platform's own) and lets the
  // window take it.
  void UsePalette(const std::string& name) {
    if (name == "Adwaita dark") QApplication::setPalette(PaletteOf(kAdwaitaDark));
    if (name == "Breeze dark") QApplication::setPalette(PaletteOf(kBreezeDark));
    if (name == "platform") QApplication::setPalette(system_);
    // The change reaches the widgets through the event loop, in more than one round: until
    // every one of them has it.
    const QColor window = QApplication::palette().color(QPalette::Window);
    EXPECT_TRUE(QTest::qWaitFor([&] {
      const QList<QWidget*> widgets = form->findChildren<QWidget*>();
      return std::all_of(widgets.begin(), widgets.end(), [&](const QWidget* widget) {
        return widget->palette().color(QPalette::Active, QPalette::Window) == window;
      });
    }));
  }

  void ExpectReadable(const QString& what, const QColor& text, const QColor& background) const {
    const double ratio = ContrastRatio(text, background);
    EXPECT_GE(ratio, kReadableContrast)
        << what.toStdString() << ": " << text.name().toStdString() << " on "
        << background.name().toStdString() << " is " << ratio << ":1";
  }

  void ExpectReadablePair(const QString& what, const QWidget* widget, QPalette::ColorRole text,
                          QPalette::ColorRole background) const {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      ExpectReadable(what, widget->palette().color(group, text),
                     widget->palette().color(group, background));
    }
  }

  // Every caption on every page, against the pixels behind it as the window shows them.
  void ExpectReadableCaptions() const {
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    for (int page = 0; page < Pages()->count(); ++page) {
      Pages()->setCurrentIndex(page);
      const QImage shown = form->grab().toImage();
      for (const QLabel* label : Pages()->widget(page)->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        const QRect area(label->mapTo(form.get(), QPoint(0, 0)), label->size());
        ExpectReadable(label->objectName(),
                       label->palette().color(QPalette::Active, QPalette::WindowText),
                       Background(shown, area));
      }
    }
    Pages()->setCurrentIndex(0);
  }

  // The texts the platform's palette colours: boxes, buttons, tabs, the band list and its
  // headers. The result boxes keep colours of their own, checked with them.
  void ExpectReadableControls() const {
    for (const QLineEdit* box : form->findChildren<QLineEdit*>()) {
      if (box->objectName() == QLatin1String("BMIResult") ||
          box->objectName() == QLatin1String("SVResult")) {
        continue;
      }
      ExpectReadablePair(box->objectName(), box, QPalette::Text, QPalette::Base);
    }
    for (const QPushButton* button : form->findChildren<QPushButton*>()) {
      ExpectReadablePair(button->objectName(), button, QPalette::ButtonText, QPalette::Button);
    }
    ExpectReadablePair(QStringLiteral("tabs"), TabStrip(), QPalette::WindowText, QPalette::Window);
    ExpectReadablePair(QStringLiteral("tabs"), TabStrip(), QPalette::ButtonText, QPalette::Button);
    const auto* list = Find<QTableWidget>("ListViewBMI");
    ExpectReadablePair(QStringLiteral("band list"), list, QPalette::Text, QPalette::Base);
    // A selected row: in the highlight while the list has the focus, and otherwise drawn as
    // the others are.
    const QPalette bands = list->palette();
    ExpectReadable(QStringLiteral("band list, selected"),
                   bands.color(QPalette::Active, QPalette::HighlightedText),
                   bands.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(bands.color(QPalette::Inactive, QPalette::Highlight).alpha(), 0);
    ExpectReadable(QStringLiteral("band list, selected without the focus"),
                   bands.color(QPalette::Inactive, QPalette::HighlightedText),
                   bands.color(QPalette::Inactive, QPalette::Base));
    ExpectReadablePair(QStringLiteral("column headers"), list->horizontalHeader(),
                       QPalette::ButtonText, QPalette::Button);
    ExpectReadablePair(QStringLiteral("Header1"), Find<HeaderStrip>("Header1"),
                       QPalette::ButtonText, QPalette::Button);
  }

  QPalette system_;
};

TEST_P(PaletteTest, EveryTextReadsWellInTheWindowStartedUnderThePalette) {
  UsePalette(GetParam());
  form = std::make_unique<TForm1>();
  ExpectReadableCaptions();
  ExpectReadableControls();
}

TEST_P(PaletteTest, EveryTextReadsWellAfterTheDesktopSwitchesToThePalette) {
  form->show();
  UsePalette(GetParam());
  ExpectReadableCaptions();
  ExpectReadableControls();
  // The link's colours, red under the pointer and blue after, are shaded alike.
  Pages()->setCurrentIndex(2);
  const auto* site = Find<QLabel>("AboutSite");
  for (const bool over : {true, false}) {
    if (over) {
      form->AboutSiteMouseMove();
    } else {
      form->TabSheet3MouseMove();
    }
    const QImage shown = form->grab().toImage();
    ExpectReadable(over ? QStringLiteral("link under the pointer") : QStringLiteral("link"),
                   site->palette().color(QPalette::Active, QPalette::WindowText),
                   Background(shown, QRect(site->mapTo(form.get(), QPoint(0, 0)), site->size())));
  }
  // Back to the platform's palette: the captions return to their light-page shades.
  UsePalette("platform");
  ExpectReadableCaptions();
}

TEST_P(PaletteTest, TheWindowTheMessageBoxAndTheSaveDialogShareOneLook) {
  UsePalette(GetParam());
  form = std::make_unique<TForm1>();
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Sveltara 1.1"), QStringLiteral("x."),
                  QMessageBox::Ok, form.get());
  QFileDialog dialog(form.get());
  for (const QWidget* other :
       {static_cast<const QWidget*>(&box), static_cast<const QWidget*>(&dialog)}) {
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base,
                                     QPalette::Text, QPalette::Button}) {
      EXPECT_EQ(other->palette().color(role), form->palette().color(role))
          << other->metaObject()->className() << " role " << role;
    }
  }
  EXPECT_EQ(IsDark(form->palette()), std::string(GetParam()) != "platform")
      << "the window follows the desktop's palette";
}

INSTANTIATE_TEST_SUITE_P(Desktops, PaletteTest,
                         ::testing::Values("platform", "Adwaita dark", "Breeze dark"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           std::string name = param.param;
                           std::erase(name, ' ');
                           return name;
                         });

TEST(ReadableOn, KeepsAColourThatReadsAndShadesOneThatDoesNotTowardTheFarEnd) {
  const struct {
    const char* why;
    QColor colour, background;
    bool kept;
  } cases[] = {
      {"navy on a light face reads 13:1", QColor(0, 0, 128), QColor(0xEF, 0xEF, 0xEF), true},
      {"red on a light face, 3.5:1", QColor(255, 0, 0), QColor(0xEF, 0xEF, 0xEF), false},
      {"teal on a light face, 4.1:1", QColor(0, 128, 128), QColor(0xEF, 0xEF, 0xEF), false},
      {"navy on a dark face, 1.4:1", QColor(0, 0, 128), QColor(0x32, 0x32, 0x32), false},
      {"maroon on a dark face", QColor(128, 0, 0), QColor(0x2A, 0x2E, 0x32), false},
      {"red on a dark face, 3.6:1", QColor(255, 0, 0), QColor(0x32, 0x32, 0x32), false},
      {"a mid grey on mid grey: the far end is black", QColor(0x77, 0x77, 0x77),
       QColor(0x80, 0x80, 0x80), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const QColor shown = ReadableOn(c.colour, c.background);
    EXPECT_GE(ContrastRatio(shown, c.background), kReadableContrast);
    EXPECT_EQ(shown == c.colour, c.kept) << shown.name().toStdString();
    if (!c.kept && c.colour.hsvHue() >= 0) {
      EXPECT_NEAR(shown.hsvHue(), c.colour.hsvHue(), 1) << "a shade of the same colour";
      // The least shade that reads, not one darker or lighter than it needs.
      EXPECT_LT(ContrastRatio(shown, c.background), kReadableContrast + 0.25);
    }
  }
  EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(Qt::white, Qt::white), 1.0);
}

}  // namespace
}  // namespace sveltara::testing
