#include "app/tform1.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTableWidget>
#include <algorithm>
#include <string>

#include "app/accessibility.h"
#include "app/edit_text.h"
#include "app/error_display.h"
#include "app/form_page.h"
#include "app/link_opener.h"
#include "app/palette.h"
#include "app/result_box.h"
#include "app/save_dialog.h"
#include "app/sveltara1.h"
#include "app/today.h"
#include "app/whole_pixels.h"
#include "calc/bmi.h"
#include "handlers/handlers.h"
#include "report/build_settings.h"
#include "report/program_texts.h"
#include "report/report.h"
#include "report/report_file.h"
#include "ui_tform1.h"

// Resources live in a static library; their registration must be pulled in explicitly.
static void InitAppResources() {
  Q_INIT_RESOURCE(app);
}

namespace sveltara {

TForm1* Form1 = nullptr;

namespace {

// The program's icon, for the title bar and the About page, at the screen's scale: where
// pixels are doubled it comes from its double-size drawing instead of being blown up. Read
// by Qt's own PNG reader: with format detection on, QImageReader first loads every
// image-format plugin installed to ask whether it reads PNG, which costs more than the
// decoding.
QPixmap ProgramIcon(qreal devicePixelRatio) {
  const bool doubled = devicePixelRatio > 1.0;
  QImageReader reader(doubled ? QStringLiteral(":/icons/sveltara-32@2x.png")
                              : QStringLiteral(":/icons/sveltara-32.png"),
                      QByteArrayLiteral("png"));
  reader.setAutoDetectImageFormat(false);
  QPixmap icon = QPixmap::fromImage(reader.read());
  icon.setDevicePixelRatio(doubled ? 2.0 : 1.0);
  return icon;
}

std::string TextOf(const QLineEdit* box) {
  return box->text().toStdString();
}

// A result as a screen reader says it, in the window's own words: the box's caption and its
// value, then what goes with it ("Body Mass Index 20,2, Normal weight").
QString SpokenResult(const QLabel* caption, const QLineEdit* box, const QString& more) {
  QString label = caption->text().trimmed();
  if (label.endsWith(QLatin1Char(':'))) label.chop(1);
  return label + QLatin1Char(' ') + box->text() + QStringLiteral(", ") + more;
}

// The save dialog's types as its Filter lists them: "Text (*.txt)|*.txt|Html (*.html)|...".
QString ReportTypeFilter() {
  QStringList parts;
  for (const ReportFileType& type : kReportFileTypes) {
    const QString extension =
        QString::fromUtf8(type.extension.data(), static_cast<qsizetype>(type.extension.size()));
    parts << QString::fromStdString(ReportFileTypeLabel(type)) << QStringLiteral("*.") + extension;
  }
  return parts.join(QLatin1Char('|'));
}

}  // namespace

char32_t SystemDecimalSeparator() {
  // The default locale is the system's unless one is set, which lets a test stand in for a
  // change of the regional settings.
  const QList<uint> point = QLocale().decimalPoint().toUcs4();
  return point.isEmpty() ? U'.' : static_cast<char32_t>(point.front());
}

QPoint DesktopCentre(const QRect& desktop, const QSize& size) {
  return {desktop.left() + std::max(0, (desktop.width() - size.width()) / 2),
          desktop.top() + std::max(0, (desktop.height() - size.height()) / 2)};
}

QString ProgramFolder() {
  return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()) {
  Form1 = this;
  InitAppResources();
  // Set before the form is built, so that the tab strip is laid out once, in this font.
  setFont(FormFont());
  InstallAccessibleEditBoxes();
  ui_->setupUi(this);
  SetUpWindow();
  SetUpBandList();
  SetUpAboutPage();
  SizeLabelsToCaptions();
  KeepCaptionsReadable();
  StyleResultBoxes();
  for (QLineEdit* box : findChildren<QLineEdit*>()) {
    InstallTypedLimit(box);
    SkipEmptySelectAllOnTab(box);
  }
  decimalSeparator_ = SystemDecimalSeparator();
  saveDialog1_.Filter = ReportTypeFilter();
  saveDialog1_.FilterIndex = 1;
  ConnectHandlers();
  RunGuarded([this] { FormCreate(); });
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::SetUpWindow() {
  // A fixed-size window with a title bar, the system menu and the close box only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(QString::fromUtf8(kWindowCaption));
  const QPixmap icon = ProgramIcon(devicePixelRatio());
  setWindowIcon(QIcon(icon));
  ui_->ProgramIcon->setPixmap(icon);
  setFixedSize(size());
  const QScreen* screen = this->screen();
  if (screen != nullptr) {
    move(DesktopCentre(screen->virtualGeometry(), frameGeometry().size()));
  }
}

void TForm1::SetUpBandList() {
  QTableWidget* list = ui_->ListViewBMI;
  list->setRowCount(static_cast<int>(kBmiBands.size()));
  int row = 0;
  for (const BmiBand& band : kBmiBands) {
    auto* caption = new QTableWidgetItem(QString::fromUtf8(band.caption));
    caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    auto* result = new QTableWidgetItem(QString::fromUtf8(band.result));
    result->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    list->setItem(row, 0, caption);
    list->setItem(row, 1, result);
    ++row;
  }
  // The strip above the list is its caption for screen readers.
  list->setAccessibleName(ui_->Header1->text().trimmed());
  list->setColumnWidth(0, 60);
  list->setColumnWidth(1, 154);
  QHeaderView* header = list->horizontalHeader();
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // All eight rows fit under the column headers without scrolling.
  const int textHeight = list->fontMetrics().height();
  header->setFixedHeight(std::max(17, textHeight + 5));
  list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A line of text and its grid line, two pixels to spare where the scale allows.
  KeepOnWholePixels(list, textHeight + 2, textHeight + 1);
}

void TForm1::SetUpAboutPage() {
  ui_->AboutProgTitle->setText(QString::fromUtf8(kAboutTitle));
  ui_->AboutAuthor->setText(QStringLiteral("Author: ") + QString::fromUtf8(AuthorName));
  ui_->AboutEmail->setText(QStringLiteral("Email: ") + QString::fromUtf8(ContactAddress));
  ui_->AboutSite->setText(QString::fromUtf8(ProductPageUrl));
  // Moves without a button held reach only widgets that track the mouse.
  ui_->TabSheet3->setMouseTracking(true);
  ui_->AboutSite->setMouseTracking(true);
  // A move over a label or the icon belongs to that control; it must not reach the page.
  for (QWidget* child : ui_->TabSheet3->findChildren<QWidget*>()) {
    child->setAttribute(Qt::WA_NoMousePropagation);
  }
  ui_->TabSheet3->installEventFilter(this);
  ui_->AboutSite->installEventFilter(this);
  // A keyboard user reaches the link with Tab (a click gives it no focus, so no focus ring
  // appears under the mouse) and follows it with Return or Space.
  ui_->AboutSite->setFocusPolicy(Qt::TabFocus);
  // A screen reader user follows the link with the reader's press action.
  MakeAccessibleLink(ui_->AboutSite, [this] { RunGuarded([this] { AboutSiteMouseDown(); }); });
}

void TForm1::SizeLabelsToCaptions() {
  // Labels take the width of their caption; a word-wrapped one keeps its width and grows
  // downward.
  for (QLabel* label : findChildren<QLabel*>()) {
    if (label == ui_->ProgramIcon) continue;
    if (label->wordWrap()) {
      label->resize(label->width(),
                    std::max(label->height(), label->heightForWidth(label->width())));
    } else {
      label->resize(label->sizeHint().width(), label->height());
    }
  }
}

void TForm1::KeepCaptionsReadable() {
  // The window follows the system's palette, light or dark, as its message box and save
  // dialog do: here only what the window colours itself is fitted to it. Each caption keeps its
  // designed colour where that reads well on the page and shows the nearest readable shade of it
  // where it does not (red on a light page; navy, maroon and teal on a dark one). Labels without a
  // colour of their own follow the palette.
  // The desktop's palette as the window is about to show it: the change reaches the
  // window's widgets one by one, through the event loop, and this runs at the first.
  const QPalette around = palette().resolve(QApplication::palette());
  pageBackground_ = PageBackground(ui_->PageControl1, around);
  // The band list's selection shows only while the list has the focus, in the palette's
  // highlight or the shade of it that its text reads on.
  QTableWidget* list = ui_->ListViewBMI;
  QPalette palette = list->palette();
  palette.setColor(QPalette::Active, QPalette::Highlight,
                   ReadableOn(around.color(QPalette::Active, QPalette::Highlight),
                              around.color(QPalette::Active, QPalette::HighlightedText)));
  palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::transparent);
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   around.color(QPalette::Inactive, QPalette::Text));
  list->setPalette(palette);
  for (QLabel* label : findChildren<QLabel*>()) {
    QColor designed = DesignedCaptionColour(label);
    if (!designed.isValid()) {
      if (!label->palette().isBrushSet(QPalette::Active, QPalette::WindowText)) continue;
      designed = label->palette().color(QPalette::Active, QPalette::WindowText);
    }
    SetCaptionColour(label, designed, pageBackground_);
  }
}

void TForm1::StyleResultBoxes() {
  for (QLineEdit* box : {ui_->BMIResult, ui_->SVResult})
    ShowAsResultBox(box);
}

void TForm1::PaintLinkFocus(QEvent* paint) {
  QLabel* link = ui_->AboutSite;
  // The label's own painting first, through its public entry, then the ring over it.
  static_cast<QObject*>(link)->event(paint);
  QStyleOptionFocusRect option;
  option.initFrom(link);
  // Only once the keyboard has moved the focus in this window, as Fusion does for every
  // control: a user of the mouse sees no ring where a click on the About tab left it.
  if (!option.state.testFlag(QStyle::State_KeyboardFocusChange)) return;
  QPainter painter(link);
  option.backgroundColor = link->palette().color(QPalette::Window);
  link->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, link);
}

void TForm1::ConnectHandlers() {
  connect(ui_->PageControl1, &QTabWidget::currentChanged, this,
          Guarded(this, &TForm1::PageControl1Change));
  connect(ui_->ButtonCalcBMI, &QPushButton::clicked, this,
          Guarded(this, &TForm1::ButtonCalcBMIClick));
  connect(ui_->ButtonCalcWeight, &QPushButton::clicked, this,
          Guarded(this, &TForm1::ButtonCalcWeightClick));
  connect(ui_->ButtonSaveResults, &QPushButton::clicked, this,
          Guarded(this, &TForm1::ButtonSaveResultsClick));
}

void TForm1::SetActivePage(int index) {
  const QSignalBlocker blocker(ui_->PageControl1);
  ui_->PageControl1->setCurrentIndex(index);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == ui_->AboutSite) {
    if (type == QEvent::Paint && ui_->AboutSite->hasFocus()) {
      PaintLinkFocus(event);
      return true;
    }
    if (type == QEvent::KeyPress) {
      const auto* key = static_cast<const QKeyEvent*>(event);
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
           key->key() == Qt::Key_Space) &&
          key->modifiers() == Qt::NoModifier) {
        // As a press of the mouse does; a held key opens the page once.
        if (!key->isAutoRepeat()) RunGuarded([this] { AboutSiteMouseDown(); });
        return true;
      }
    }
    if (type == QEvent::MouseMove) {
      RunGuarded([this] { AboutSiteMouseMove(); });
    } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
      // The second press of a double click arrives as a double-click event.
      RunGuarded([this] { AboutSiteMouseDown(); });
    }
  } else if (watched == ui_->TabSheet3 && type == QEvent::MouseMove) {
    RunGuarded([this] { TabSheet3MouseMove(); });
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) {
    decimalSeparator_ = SystemDecimalSeparator();
  } else if ((event->type() == QEvent::ApplicationPaletteChange ||
              event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) &&
             pageBackground_.isValid()) {  // not before the window is built
    KeepCaptionsReadable();
    StyleResultBoxes();
  } else if (event->type() == QEvent::WindowStateChange &&
             (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
    // A fixed window has nothing to grow into. Qt's own title bar on Wayland (weston,
    // GNOME) offers Maximise whatever the window's flags say; its press is undone at once,
    // so that the compositor puts the window back where it was.
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
  }
  QWidget::changeEvent(event);
}

void TForm1::FormCreate() {
  QGuiApplication::setApplicationDisplayName(windowTitle());
  SetActivePage(ui_->PageControl1->indexOf(ui_->TabSheet1));
}

void TForm1::PageControl1Change() {
  SetEditText(ui_->EnterHeight2, ui_->EnterHeight->text());
}

void TForm1::ButtonCalcBMIClick() {
  const BmiWrites writes =
      BmiClick(TextOf(ui_->EnterWeight), TextOf(ui_->EnterHeight), decimalSeparator_);
  if (writes.bmiResult) SetEditText(ui_->BMIResult, QString::fromStdString(*writes.bmiResult));
  if (writes.bmiCategory) Sveltara1().BmiCategory = *writes.bmiCategory;
  if (writes.error) {
    ShowError(QString::fromStdString(*writes.error));
  } else {
    AnnounceBmi();
  }
}

void TForm1::ButtonCalcWeightClick() {
  const std::string height = TextOf(ui_->EnterHeight2);
  const std::string wrist = TextOf(ui_->EnterWrist);
  const std::string ankle = TextOf(ui_->EnterAnkle);
  const std::string legsLength = TextOf(ui_->EnterLegsLength);
  const std::string weight = TextOf(ui_->EnterWeight);
  const std::string prefix = Sveltara1().AdvicePrefix.toStdString();
  const IdealWeightWrites writes =
      IdealWeightClick({height, wrist, ankle, legsLength, weight, prefix}, decimalSeparator_);
  if (writes.svResult) SetEditText(ui_->SVResult, QString::fromStdString(*writes.svResult));
  if (writes.advicePrefix) Sveltara1().AdvicePrefix = QString::fromStdString(*writes.advicePrefix);
  if (writes.editWeightDiff) {
    SetEditText(ui_->EditWeightDiff, QString::fromStdString(*writes.editWeightDiff));
  }
  if (writes.error) {
    ShowError(QString::fromStdString(*writes.error));
  } else {
    Announce(ui_->ButtonCalcWeight,
             SpokenResult(ui_->LabelSV, ui_->SVResult, ui_->EditWeightDiff->text()));
  }
}

void TForm1::AnnounceBmi() {
  const QTableWidgetItem* band = ui_->ListViewBMI->item(Sveltara1().BmiCategory, 1);
  Announce(ui_->ButtonCalcBMI,
           SpokenResult(ui_->LabelBMI, ui_->BMIResult, band != nullptr ? band->text() : QString()));
}

void TForm1::AboutSiteMouseMove() {
  ui_->AboutSite->setCursor(Qt::PointingHandCursor);
  SetCaptionColour(ui_->AboutSite, QColor(255, 0, 0), pageBackground_);
}

void TForm1::TabSheet3MouseMove() {
  SetCaptionColour(ui_->AboutSite, QColor(0, 0, 255), pageBackground_);
}

void TForm1::AboutSiteMouseDown() {
  OpenDocument(ui_->AboutSite->text());
}

ReportValues TForm1::CurrentReportValues() const {
  const QTableWidget* bands = ui_->ListViewBMI;
  const int row = Sveltara1().BmiCategory;
  const auto cellText = [&](int column) {
    const QTableWidgetItem* item = bands->item(row, column);
    return item != nullptr ? item->text() : QString();
  };
  const auto text = [](const QString& shown) { return shown.toStdString(); };
  ReportValues v;
  v.date = text(TodayText());
  v.weight = text(ui_->EnterWeight->text());
  v.height = text(ui_->EnterHeight->text());
  v.bmi = text(ui_->BMIResult->text());
  v.bandRange = text(cellText(0));
  v.bandResult = text(cellText(1));
  v.wrist = text(ui_->EnterWrist->text());
  v.ankle = text(ui_->EnterAnkle->text());
  v.legsLength = text(ui_->EnterLegsLength->text());
  v.idealWeight = text(ui_->SVResult->text());
  v.advice = text(ui_->EditWeightDiff->text());
  v.firstTabCaption = text(ui_->PageControl1->tabText(ui_->PageControl1->indexOf(ui_->TabSheet1)));
  v.windowCaption = text(windowTitle());
  v.productPageUrl = ProductPageUrl;
  return v;
}

void TForm1::ButtonSaveResultsClick() {
  UnitState& unit = Sveltara1();
  unit.ProgramDir = ProgramFolder();
  saveDialog1_.InitialDir = unit.ProgramDir + QStringLiteral("data");
  saveDialog1_.FileName.clear();
  if (!saveDialog1_.Execute()) return;

  // The list is empty again however the write ends; a failure still reaches the display.
  const auto emptyLines = qScopeGuard([&unit] { unit.ReportLines.clear(); });
  // The selected type decides the layout and the extension of a name typed without one; a
  // type outside the list writes an empty file.
  const ReportFileType* type = ReportFileTypeAt(saveDialog1_.FilterIndex);
  if (type != nullptr) {
    BuildReport(type->layout, CurrentReportValues(), unit.ReportLines);
    const QFileInfo chosen(saveDialog1_.FileName);
    saveDialog1_.FileName = chosen.dir().filePath(
        QString::fromStdString(WithTypeExtension(chosen.fileName().toStdString(), *type)));
  }
  WriteReport(unit.ReportLines, saveDialog1_.FileName);
}

}  // namespace sveltara
