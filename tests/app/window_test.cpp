// The window as the user meets it: start state, frame, layout, captions, tab switches,
// typed limits and keyboard.
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

// The window at start as both front ends show it (tests/window.json, which the page's tests
// read too), built into the tests as a resource.
const QJsonObject& Described() {
  // Parsed on the first call and kept for the whole run, so the reference handed out stays valid.
  // The lambda returns a value, which rules out ASSERT here: if the file cannot be opened the
  // failure is recorded and the object comes out empty, and the counts asserted by the tests then
  // stop them.
  static const QJsonObject description = [] {
    QFile file(QStringLiteral(":/tests/window.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "tests/window.json is not in the tests";
    return QJsonDocument::fromJson(file.readAll()).object();
  }();
  return description;
}

// A missing key gives an empty array rather than an error, so a loop over the result may run zero
// times; tests that depend on it check a count first.
QJsonArray DescribedPages() {
  return Described()[QStringLiteral("pages")].toArray();
}

// Every control of the description, each with its page.
std::vector<std::pair<QJsonObject, QJsonObject>> DescribedControls() {
  // Flattened in the description's order, page by page. The page is repeated beside each of its
  // controls so that a test can check the parent widget without searching for it again.
  std::vector<std::pair<QJsonObject, QJsonObject>> controls;
  for (const QJsonValue page : DescribedPages()) {
    for (const QJsonValue control : page[QStringLiteral("controls")].toArray()) {
      controls.emplace_back(page.toObject(), control.toObject());
    }
  }
  return controls;
}

// The array holds x, y, width and height. Reading past the end of a const QJsonArray yields an
// undefined value, which toInt() turns into 0, so an entry with a position alone still gives a
// usable top left corner.
QRect DescribedRect(const QJsonValue& geometry) {
  const QJsonArray r = geometry.toArray();
  return {r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()};
}

std::string NameOf(const QJsonObject& control) {
  return control[QStringLiteral("name")].toString().toStdString();
}

// The boxes (the controls with a typed limit, null for none): name, text and limit
// (QLineEdit's 32767 for none), and whether the user can type into it.
struct DescribedBox {
  std::string name;
  QString text;
  int typedLimit;
  // False for the result boxes, which the window shows as read-only.
  bool editable;
};

// The start-state test and the typed-limit test both take their boxes from here, so a box added to
// the description is covered by both; the expected count in the former then has to change.
std::vector<DescribedBox> DescribedBoxes() {
  std::vector<DescribedBox> boxes;
  for (const auto& [page, control] : DescribedControls()) {
    // The presence of the key is what marks a box. A key whose value is null still counts: it
    // describes a box without a limit, which gets 32767 below.
    if (!control.contains(QStringLiteral("typedLimit"))) continue;
    const QJsonValue limit = control[QStringLiteral("typedLimit")];
    boxes.push_back({NameOf(control), control[QStringLiteral("text")].toString(),
                     limit.isNull() ? 32767 : limit.toInt(),
                     control[QStringLiteral("editable")].toBool(true)});
  }
  return boxes;
}

TEST_F(WindowTest, StartsOnTheFirstPageWithTheDefaults) {
  const std::vector<DescribedBox> boxes = DescribedBoxes();
  // Without this count an unreadable description would leave the loop with nothing to do and the
  // test would pass.
  ASSERT_EQ(boxes.size(), 9u);
  for (const DescribedBox& box : boxes) {
    SCOPED_TRACE(box.name);
    const QLineEdit* shown = Box(box.name.c_str());
    EXPECT_EQ(shown->text(), box.text);
    EXPECT_EQ(TypedLimit(shown), box.typedLimit);
    // The result boxes are read-only rather than disabled, so that they take the focus.
    EXPECT_TRUE(shown->isEnabled());
    EXPECT_EQ(shown->isReadOnly(), !box.editable);
  }
  EXPECT_EQ(Pages()->currentWidget(), Find("TabSheet1"));
  // The fixture resets the program state before it builds the form, so these values show that
  // building the window leaves that state untouched.
  EXPECT_EQ(Sveltara1().BmiCategory, 0);
  EXPECT_TRUE(Sveltara1().ReportLines.empty());
  EXPECT_TRUE(Sveltara1().AdvicePrefix.isEmpty());
  EXPECT_TRUE(Sveltara1().ProgramDir.isEmpty());
  EXPECT_EQ(Form1, form.get());
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Sveltara 1.1"));
  // SetUp clears this name before the form is built, so the text found here was set during
  // construction and not left behind by an earlier test.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Sveltara 1.1"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, IsAFixedDialogFrameCentredOnTheDesktop) {
  const QJsonObject client = Described()[QStringLiteral("client")].toObject();
  EXPECT_EQ(form->size(), QSize(client[QStringLiteral("width")].toInt(),
                                client[QStringLiteral("height")].toInt()));
  // Equal minimum and maximum sizes are what keep the window from being resized.
  EXPECT_EQ(form->minimumSize(), form->maximumSize());
  const Qt::WindowFlags flags = form->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  // The virtual geometry spans all monitors of the desktop, so with two side by side the window is
  // centred across both and not on one of them.
  const QRect desktop = form->screen()->virtualGeometry();
  EXPECT_EQ(form->pos(), DesktopCentre(desktop, form->size()));
}

TEST_F(WindowTest, AMaximiseOrFullScreenRequestLeavesTheWindowAsItWas) {
  // What Qt's own title bar on Wayland asks for when its Maximise is pressed.
  form->show();
  // The native window must exist before the loop: windowHandle() is null until the widget has one.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  const QRect before = form->geometry();
  for (Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
    SCOPED_TRACE(state);
    // Set on the QWindow and not on the widget, because a request from the title bar arrives at
    // that level, past the widget's own functions.
    form->windowHandle()->setWindowStates(state);
    // Lets the window react to the state change before it is checked. The second state then starts
    // from the restored window, so the same earlier geometry serves for both.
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
  // An icon that failed to load would be a null image, and comparing two null images would prove
  // nothing; the size check stops the test first.
  ASSERT_EQ(expected.size(), QSize(32, 32));
  const QIcon icon = form->windowIcon();
  // A single size means that a request for 32 pixels returns the picture itself and not one scaled
  // from another size.
  EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
  EXPECT_EQ(icon.pixmap(32).toImage().convertToFormat(kFormat), expected);
  const QPixmap shown = Find<QLabel>("ProgramIcon")->pixmap();
  EXPECT_EQ(shown.toImage().convertToFormat(kFormat), expected);
}

// Half the space left over, rounded down, counted from the desktop's origin: (1280 - 418) / 2 =
// 431 and (1024 - 249) / 2 = 387. With the origin at -1920 the same sum gives -1920 + 1711 = -209,
// which is allowed since it is still right of the origin. On a 400 x 200 desktop the space is
// negative, so the origin itself is used and the title bar stays reachable.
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

TEST_F(WindowTest, ControlsSitWhereTheyWereDrawnWithTheirTexts) {
  const QJsonObject pageControl = Described()[QStringLiteral("pageControl")].toObject();
  EXPECT_EQ(Pages()->geometry(), DescribedRect(pageControl[QStringLiteral("geometry")]));
  const std::vector<std::pair<QJsonObject, QJsonObject>> controls = DescribedControls();
  // Guards the loop against an empty or shortened description; a control added to the window's
  // description has to be counted here too.
  ASSERT_EQ(controls.size(), 30u);
  for (const auto& [page, control] : controls) {
    const std::string name = NameOf(control);
    SCOPED_TRACE(name);
    const QWidget* widget = Find(name.c_str());
    // Positions are relative to the parent, so the right numbers on the wrong page would pass the
    // geometry checks below without this one.
    EXPECT_EQ(widget->parentWidget()->objectName(), page[QStringLiteral("name")].toString());
    // An entry has either "geometry", compared in full, or "at", for a label whose width depends
    // on the font in use.
    if (control.contains(QStringLiteral("geometry"))) {
      EXPECT_EQ(widget->geometry(), DescribedRect(control[QStringLiteral("geometry")]));
    } else {
      // A label keeps its place and takes the width of its caption.
      const QRect at = DescribedRect(control[QStringLiteral("at")]);
      EXPECT_EQ(widget->pos(), at.topLeft());
    }
    // Controls such as the band table have no single text of their own; their contents are checked
    // in other tests.
    if (!control.contains(QStringLiteral("text"))) continue;
    const QString text = control[QStringLiteral("text")].toString();
    // The text is read through a different class for each kind of widget, so the type has to be
    // found first.
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      EXPECT_EQ(label->text(), text);
    } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
      EXPECT_EQ(button->text(), text);
    } else if (const auto* strip = qobject_cast<const HeaderStrip*>(widget)) {
      EXPECT_EQ(strip->text(), text);
    } else {
      // The text of a line edit is compared in the start-state test, so its type is enough here.
      // Any other kind of widget with a described text fails, so that a new kind cannot go
      // unchecked.
      EXPECT_NE(qobject_cast<const QLineEdit*>(widget), nullptr) << "a text on what?";
    }
  }
  const QJsonArray pages = DescribedPages();
  // Must hold before the loop, which uses one index for both the tabs and the described pages.
  ASSERT_EQ(Pages()->count(), pages.size());
  for (int i = 0; i < Pages()->count(); ++i) {
    EXPECT_EQ(Pages()->tabText(i), pages[i][QStringLiteral("title")].toString());
    EXPECT_EQ(Pages()->widget(i)->objectName(), pages[i][QStringLiteral("name")].toString());
  }
}

// One expected label. The defaults stand for a plain caption, so a row in the table names only
// what differs from that.
struct Caption {
  const char* name;
  QColor color;
  bool bold = false;
  bool underline = false;
  const char* coreText = nullptr;  // the texts the program writes (the form's: tests/window.json)
};

TEST_F(WindowTest, CaptionsHaveTheirColoursAndTheProgramsTexts) {
  const QColor navy(0, 0, 128), red(255, 0, 0), maroon(128, 0, 0), teal(0, 128, 128),
      blue(0, 0, 255);
  const Caption captions[] = {
      {"LabelYourWeight", navy},
      {"LabelYourHeight", navy},
      {"LabelBMI", red},
      {"LabelNote", navy},
      {"LabelYourHeight2", navy},
      {"LabelYourWrist", navy},
      {"LabelYourAnkle", navy},
      {"LabelLegsLength", navy},
      {"LabelSV", red},
      {"LabelWeightDiff", navy},
      {"AboutProgTitle", navy, true, false, "Sveltara 1.0"},
      {"AboutAbout", maroon},
      {"AboutAuthor", navy, true, false, "Author: Sveltara Developers"},
      {"AboutEmail", teal, true, false, "Email: sveltara@example.com"},
      {"AboutSite", blue, false, true, "https://www.example.com/sveltara/"},
  };
  for (const Caption& caption : captions) {
    SCOPED_TRACE(caption.name);
    const auto* label = Find<QLabel>(caption.name);
    if (caption.coreText != nullptr) {
      EXPECT_EQ(label->text(), QString::fromLatin1(caption.coreText));
    }
    // Shown in that colour, or in a shade of it where the palette needs one to read well.
    EXPECT_EQ(DesignedCaptionColour(label), caption.color);
    // The hue alone lets the palette lighten or darken a colour, but it cannot tell red from
    // maroon (both 0) or navy from blue (both 240); the exact comparison of the designed colour
    // above does that.
    EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText).hsvHue(),
              caption.color.hsvHue());
    EXPECT_EQ(label->font().bold(), caption.bold);
    EXPECT_EQ(label->font().underline(), caption.underline);
  }
}

TEST_F(WindowTest, EveryControlOnEveryPageShowsTheWindowsFont) {
  // QFontInfo describes the font the system really found, whereas QFont would repeat the requested
  // name even if another family had been substituted.
  const QFontInfo window(form->font());
  EXPECT_EQ(window.pixelSize(), 11);
  const QStringList families = {QStringLiteral("FreeSans"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Arial"), QStringLiteral("Helvetica")};
  // Which of these is found depends on the fonts installed, so one of several families is
  // accepted, and the widgets below are then held to that same one.
  EXPECT_TRUE(families.contains(window.family())) << window.family().toStdString();
  // The search goes through all levels, so widgets that Qt creates inside others, such as the
  // table's viewport and the tab strip, are checked as well.
  for (const QWidget* widget : form->findChildren<QWidget*>()) {
    SCOPED_TRACE(widget->objectName().toStdString());
    const QFontInfo shown(widget->font());
    EXPECT_EQ(shown.family(), window.family());
    EXPECT_EQ(shown.pixelSize(), 11);
  }
}

// The right end of the caption's ink, in page coordinates.
int InkRight(const QLabel* label) {
  // The bounding rectangle covers the drawn glyphs from the start of the text, so adding the
  // label's x gives the page position. The advance width would also count the blank space after
  // the last letter.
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
    // The number is the x at which the neighbouring box begins, so ink on that very pixel already
    // counts as touching it.
    EXPECT_LT(InkRight(Find<QLabel>(name)), boxLeft) << name;
  }
  // Every label shows its whole caption inside its page.
  for (QLabel* label : form->findChildren<QLabel*>()) {
    // A label that shows a picture, like the program icon, has no text to measure.
    if (label->text().isEmpty()) continue;
    SCOPED_TRACE(label->objectName().toStdString());
    const QFontMetrics metrics(label->font());
    // A wrapped caption is spread over several lines and may rightly be narrower than its text on
    // one line.
    if (!label->wordWrap()) {
      EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()));
    }
    EXPECT_LE(label->geometry().right(), label->parentWidget()->width());
  }
  for (const char* name : {"ButtonCalcBMI", "ButtonCalcWeight", "ButtonSaveResults"}) {
    const auto* button = Find<QPushButton>(name);
    // Eight pixels are kept back for the button's border and margins, so that the caption does not
    // run into them.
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
  // Searches the description by name. If the table is not described the result is an empty array,
  // and the count below stops the test before the columns are indexed.
  const QJsonArray columns = [] {
    for (const auto& [page, control] : DescribedControls()) {
      if (NameOf(control) == "ListViewBMI") return control[QStringLiteral("columns")].toArray();
    }
    return QJsonArray();
  }();
  ASSERT_EQ(columns.size(), 2);
  ASSERT_EQ(list->columnCount(), 2);
  for (int column = 0; column < 2; ++column) {
    EXPECT_EQ(list->horizontalHeaderItem(column)->text(), columns[column].toString());
  }
  // These two widths also appear in the scale test, which looks for grid lines across 60 + 154
  // logical pixels; change them together.
  EXPECT_EQ(list->columnWidth(0), 60);
  EXPECT_EQ(list->columnWidth(1), 154);
  // Rows follow the order of the band table used by the calculation, so row n of the list is band
  // n.
  for (int row = 0; row < 8; ++row) {
    const BmiBand& band = kBmiBands[static_cast<std::size_t>(row)];
    EXPECT_EQ(list->item(row, 0)->text(), QString::fromUtf8(band.caption));
    EXPECT_EQ(list->item(row, 1)->text(), QString::fromUtf8(band.result));
    // Editing is granted item by item: the user may change the caption of a band but not its
    // result.
    EXPECT_TRUE(list->item(row, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(list->item(row, 1)->flags() & Qt::ItemIsEditable);
  }
  EXPECT_TRUE(list->showGrid());
  EXPECT_FALSE(list->verticalHeader()->isVisible());
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_FALSE(list->tabKeyNavigation());
  // The scroll range is only settled once the table has been laid out, so the window is shown
  // before it is read.
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  EXPECT_EQ(list->verticalScrollBar()->maximum(), 0) << "all eight rows fit";
  // The selection is not drawn while the list has no focus.
  EXPECT_EQ(list->palette().color(QPalette::Inactive, QPalette::Highlight).alpha(), 0);
}

TEST_F(WindowTest, BandCaptionIsEditedInPlaceAndEscapeKeepsTheOld) {
  // The in-place editor is recognised by its keyboard focus, and a widget gets that only in the
  // active window.
  ShowActive();
  auto* list = Find<QTableWidget>("ListViewBMI");
  QWidget* viewport = list->viewport();
  // Item rectangles are in viewport coordinates, which is why the clicks are sent to the viewport
  // and not to the list.
  const QPoint caption = list->visualItemRect(list->item(3, 0)).center();
  const QPoint result = list->visualItemRect(list->item(3, 1)).center();

  // The in-place editor: a line edit inside the list that has the focus.
  auto editor = [list] {
    // The focus is asked for afresh at each call, as the editor is created when editing starts and
    // gone after it ends. Being inside the list tells it from the window's ordinary boxes.
    auto* focus = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return focus != nullptr && list->isAncestorOf(focus) ? focus : nullptr;
  };
  auto clickTwice = [&](QPoint at) {
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);  // selects the row
    // The pause outlasts the double-click interval, so that the next press counts as a second
    // single click on a selected item and not as a double click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);  // a second click edits
  };
  auto editCaption = [&](const char* typed, Qt::Key finish) {
    clickTwice(caption);
    // The view delays the start of editing to see whether a double click follows, so the editor is
    // waited for rather than expected at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() != nullptr; }));
    // With all of the old caption selected, the first typed character replaces it; otherwise the
    // new text would be mixed with the old.
    editor()->selectAll();
    QTest::keyClicks(editor(), QString::fromLatin1(typed));
    QTest::keyClick(editor(), finish);
    // The editor must be gone before the item is read or clicked again, since the key only asks
    // for it to close.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() == nullptr; }));
  };
  // Escape comes first, while the caption is still the original: "normal" is dropped and "18.5 -
  // 25" remains. Return afterwards stores the new text.
  editCaption("normal", Qt::Key_Escape);
  EXPECT_EQ(list->item(3, 0)->text(), QStringLiteral("18.5 - 25"));
  editCaption("18.5 - 24.9", Qt::Key_Return);
  EXPECT_EQ(list->item(3, 0)->text(), QStringLiteral("18.5 - 24.9"));

  // The result column cannot be edited.
  clickTwice(result);
  // Nothing can be waited for when no editor should appear, so this lets the delay before editing
  // pass; checking sooner would succeed even if an editor were about to open.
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
    // Going back to the first page is done before the boxes are filled, so whatever the page
    // change does to the second height is overwritten by the case's own value.
    Pages()->setCurrentIndex(0);
    // Set by the program, so the typed limit does not apply: this is how "1750" gets into the box
    // at all.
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
        // Arrow keys change the tab only while the strip has the focus, which the clicks and
        // shortcuts of the other cases do not need.
        TabStrip()->setFocus();
        QTest::keyClick(TabStrip(), Qt::Key_Right);
        break;
      case Switch::CtrlTab:
        // Sent to an edit box on purpose: the box leaves Ctrl+Tab alone, and the key passes up
        // through its parents to the tab widget.
        QTest::keyClick(Box("EnterWeight"), Qt::Key_Tab, Qt::ControlModifier);
        break;
      case Switch::CtrlShiftTab:
        // Qt reports Tab with Shift as Key_Backtab, so Key_Tab with the Shift modifier would not
        // be the key a user produces. From page 0 it wraps round to page 2.
        QTest::keyClick(Box("EnterWeight"), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        break;
    }
    // In the last case the page stays 0 and no switch takes place, so the second height keeps
    // "180" although the first holds "175".
    EXPECT_EQ(Pages()->currentIndex(), c.pageAfter);
    EXPECT_EQ(Text("EnterHeight2"), QString::fromLatin1(c.height2After));
  }
  // Texts such as "abc" and the empty one were copied without a complaint; they are judged when a
  // calculation is asked for.
  EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, TypedLimitsBindTheUserButNotTheProgram) {
  // Forty digits, more than the numeric limits but far below 32767, so a box without a limit must
  // take them all: the smaller of 32767 and 40 is 40.
  const QString typed = QStringLiteral("1234567890123456789012345678901234567890");
  for (const DescribedBox& box : DescribedBoxes()) {
    // A read-only box ignores typed keys, so its limit could not be seen this way.
    if (!box.editable) continue;
    QLineEdit* shown = Box(box.name.c_str());
    shown->clear();
    QTest::keyClicks(shown, typed);
    EXPECT_EQ(shown->text().size(), std::min<qsizetype>(box.typedLimit, typed.size())) << box.name;
  }
  // A longer text set by the program stays whole; the user may shorten it, and may type
  // again only once it is back under the limit.
  QLineEdit* height2 = Box("EnterHeight2");
  SetEditText(height2, QStringLiteral("12345"));
  EXPECT_EQ(height2->text(), QStringLiteral("12345"));
  // Puts the cursor behind the last character, so that the typing and the deletions below all act
  // on the end of the text.
  QTest::keyClick(height2, Qt::Key_End);
  QTest::keyClicks(height2, QStringLiteral("6"));
  EXPECT_EQ(height2->text(), QStringLiteral("12345"));
  // Five characters become four, still over the limit of three, so the 6 that follows is refused
  // as well.
  QTest::keyClick(height2, Qt::Key_Backspace);
  QTest::keyClicks(height2, QStringLiteral("6"));
  EXPECT_EQ(height2->text(), QStringLiteral("1234"));
  // Two more deletions leave "12". One place is free again, so of "789" the 7 is taken and the
  // rest is refused, which gives "127".
  QTest::keyClick(height2, Qt::Key_Backspace);
  QTest::keyClick(height2, Qt::Key_Backspace);
  QTest::keyClicks(height2, QStringLiteral("789"));
  EXPECT_EQ(height2->text(), QStringLiteral("127"));
}

// The name of the control that has the focus; the tab strip stands for its page control.
std::string FocusName(const QTabWidget* pages) {
  // May be null, for instance when the window is not active; the tests then report "(none)"
  // instead of crashing on a name.
  const QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return "(none)";
  // The strip is a widget that Qt makes inside the page control and names itself, so it is
  // reported under the name the description uses.
  if (focus == pages->tabBar()) return "PageControl1";
  return focus->objectName().toStdString();
}

// The page's tab stops as the description gives them, less the boxes the window disables
// (a disabled box takes no focus), then round to the tab strip.
// Every control of the page's keyboard order is a tab stop, the result boxes too.
std::vector<std::string> TabStopsOf(const QJsonValue& page) {
  std::vector<std::string> stops;
  for (const QJsonValue name : page[QStringLiteral("tabOrder")].toArray()) {
    stops.push_back(name.toString().toStdString());
  }
  // The strip comes last because the walk starts on it: after the page's own controls, Tab must
  // arrive there again.
  stops.push_back("PageControl1");
  return stops;
}

TEST_F(WindowTest, TabWalksThePageInItsOrderFromTheTabStrip) {
  ShowActive();
  EXPECT_EQ(FocusName(Pages()), "PageControl1") << "the first control in tab order";
  const QJsonArray pages = DescribedPages();
  const std::vector<std::string> firstPage = TabStopsOf(pages[0]);
  for (const std::string& expected : firstPage) {
    // The key goes to whichever widget has the focus at that moment, so each pass carries on from
    // where the previous one ended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusName(Pages()), expected);
  }
  // The first walk ended on the strip, so the arrow key opens the second page and the focus stays
  // on the strip, ready for the second walk.
  QTest::keyClick(TabStrip(), Qt::Key_Right);
  const std::vector<std::string> secondPage = TabStopsOf(pages[1]);
  for (const std::string& expected : secondPage) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusName(Pages()), expected);
  }
  // One step backwards from the strip must reach the last control of the second page, which shows
  // that the order is a closed ring in both directions.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(FocusName(Pages()), "ButtonSaveResults");
}

TEST_F(WindowTest, EnterAndEscapePressNoButtonFromAnEditBox) {
  ShowActive();
  Box("EnterWeight")->setFocus();
  QTest::keyClick(Box("EnterWeight"), Qt::Key_Return);
  QTest::keyClick(Box("EnterWeight"), Qt::Key_Escape);
  // Had Enter pressed the Calculate button, the start values would have put a result here, as the
  // last check of this test shows.
  EXPECT_TRUE(Text("BMIResult").isEmpty());
  // Escape closes a plain Qt dialog; this window has to stay open.
  EXPECT_TRUE(form->isVisible());
  // A button that has the focus is pressed by Space or Enter, as on any desktop.
  auto* calculate = Find<QPushButton>("ButtonCalcBMI");
  // The same key now does press the button, because the focus is on it and no longer in the edit
  // box.
  calculate->setFocus();
  QTest::keyClick(calculate, Qt::Key_Return);
  // Nothing was typed, so this is the result of the start values. The soak test gets the same text
  // from 62 and 175: 62 / (1.75 * 1.75) = 20.24, shown with one decimal and a comma.
  EXPECT_EQ(Text("BMIResult"), QStringLiteral("20,2"));
}

}  // namespace
}  // namespace sveltara::testing
