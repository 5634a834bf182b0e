#pragma once
// The program's one window: three pages (the BMI, the ideal weight, About) and the handlers
// behind them. Positions, captions, colours, defaults and tab order come from tform1.ui; the
// icon is set in code, where it costs less at start-up.
#include <QColor>
#include <QWidget>
#include <memory>

#include "app/save_dialog.h"
#include "report/report.h"

namespace Ui {
class TForm1;
}

namespace sveltara {

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // Builds the window from its description and runs FormCreate; does not show it.
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The decimal separator typed numbers are read with (and advice amounts written with).
  char32_t DecimalSeparator() const { return decimalSeparator_; }

  // Handlers. Each is entered through the error display's guard; whatever one throws
  // abandons it where it stands and is shown to the user. A calculation's error comes back
  // from handlers/ as shown, and goes to the display as it is.
  void FormCreate();
  void PageControl1Change();
  void ButtonCalcBMIClick();
  void ButtonCalcWeightClick();
  void AboutSiteMouseMove();
  void TabSheet3MouseMove();
  void AboutSiteMouseDown();
  void ButtonSaveResultsClick();

  // The report's save dialog; its settings last as long as the window.
  SaveDialog& SaveDialog1() { return saveDialog1_; }

  // Every text a report quotes, as the window holds it now.
  ReportValues CurrentReportValues() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void SetUpWindow();
  void SetUpBandList();
  void SetUpAboutPage();
  void SizeLabelsToCaptions();
  void KeepCaptionsReadable();
  // The result boxes' colours, from the window's palette.
  void StyleResultBoxes();
  void PaintLinkFocus(QEvent* paint);
  // Has a screen reader say the BMI with its band.
  void AnnounceBmi();
  void ConnectHandlers();
  // Changes the page without it counting as the user's switch.
  void SetActivePage(int index);

  std::unique_ptr<Ui::TForm1> ui_;
  char32_t decimalSeparator_ = U'.';
  // What the style paints behind the pages, against which the captions are shaded.
  QColor pageBackground_;
  SaveDialog saveDialog1_{this};
};

// The one window while it exists (set as soon as its construction begins).
extern TForm1* Form1;

// The user's decimal separator: the first character of the default locale's (the system's
// unless the program sets another), or "." when the locale has none.
char32_t SystemDecimalSeparator();

// The position that centres a window of `size` on the whole virtual desktop `desktop`,
// never left of or above its origin.
QPoint DesktopCentre(const QRect& desktop, const QSize& size);

// The folder of the program's own file, ending with the path delimiter.
QString ProgramFolder();

}  // namespace sveltara
