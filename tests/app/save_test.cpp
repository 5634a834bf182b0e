// "Save Results" through the window and the real (non-native) file dialog, driven the way a
// user drives it: pick a type, type a name, press Save.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdint>
#include <string>

#include "app/today.h"
#include "report/report.h"
#include "tests/app/window_fixture.h"
#include "tests/report/golden.h"
#include "tests/report/report_files.h"
#include "tests/report/write_limit.h"

namespace sveltara::testing {
namespace {

// What the test does in the dialog: pick a type (counted from 1; 0 leaves the preselected
// one), go to a folder, type a name there and press Save; or cancel.
struct DialogAction {
  int type = 0;
  QString folder{};
  QString name{};
  bool cancel = false;
};

// What the dialog showed when it opened.
struct DialogVisit {
  bool opened = false;
  bool stuck = false;  // still open after the action
  QString directory;
  QString name;
  QString type;
  QStringList types;
  bool asksBeforeReplacing = true;
};

std::string GoldenToday(const char* name) {
  return Golden(name, TodayText().toStdString());
}

class SaveTest : public WindowTest {
 protected:
  // Presses "Save Results" and acts in the dialog it opens.
  DialogVisit SaveResults(const DialogAction& action) {
    DialogVisit visit;
    QTimer::singleShot(0, form.get(), [&visit, action] {
      auto* dialog = WaitForModal<QFileDialog>();
      if (dialog == nullptr) return;
      auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      auto* typeList = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      if (nameBox == nullptr || typeList == nullptr) return dialog->reject();
      visit.opened = true;
      visit.directory = dialog->directory().absolutePath();
      visit.name = nameBox->text();
      visit.type = dialog->selectedNameFilter();
      for (int i = 0; i < typeList->count(); ++i)
        visit.types << typeList->itemText(i);
      visit.asksBeforeReplacing = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
      // A dialog the action failed to close would hold the test forever.
      QTimer::singleShot(3000, dialog, [dialog, &visit] {
        visit.stuck = true;
        dialog->reject();
      });

      if (action.type > 0) {
        while (typeList->currentIndex() < action.type - 1)
          QTest::keyClick(typeList, Qt::Key_Down);
        while (typeList->currentIndex() > action.type - 1)
          QTest::keyClick(typeList, Qt::Key_Up);
      }
      if (action.cancel) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        return;
      }
      // Going to the folder first, as users do: a whole path typed into the name box selects
      // each folder on the way in the list, and Save then opens the first of them.
      if (!action.folder.isEmpty()) dialog->setDirectory(action.folder);
      nameBox->setFocus();
      QTest::keyClicks(nameBox, action.name);
      // Return would go to the name completer's list while it shows; the button does not.
      auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      QPushButton* save = buttons != nullptr ? buttons->button(QDialogButtonBox::Save) : nullptr;
      if (save != nullptr) save->click();
    });
    Click("ButtonSaveResults");
    EXPECT_TRUE(visit.opened);
    EXPECT_FALSE(visit.stuck);
    return visit;
  }

  QString DataFolder() const { return ProgramFolder() + QStringLiteral("data"); }

  // Both calculations of the defaults, as a user does them.
  void CalculateBoth() {
    Click("ButtonCalcBMI");
    Pages()->setCurrentIndex(1);  // copies the height to the second page
    Click("ButtonCalcWeight");
    ASSERT_TRUE(errors.empty());
  }

  QTemporaryDir folder;
  QString In(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
  // Save as `name` in the test's folder under file type `type`.
  DialogVisit SaveAs(int type, const char* name) {
    return SaveResults({.type = type, .folder = folder.path(), .name = QString::fromUtf8(name)});
  }
};

TEST_F(SaveTest, TheFirstDialogOffersTextInTheDataFolderWithAnEmptyName) {
  ASSERT_TRUE(QDir(DataFolder()).exists()) << "the build makes it beside the test program";
  const DialogVisit visit = SaveResults({.cancel = true});
  EXPECT_EQ(visit.directory, DataFolder());
  EXPECT_TRUE(ProgramFolder().endsWith(QLatin1Char('/')));
  EXPECT_EQ(Sveltara1().ProgramDir, ProgramFolder());
  EXPECT_EQ(visit.name, QString());
  EXPECT_EQ(visit.types,
            (QStringList{QStringLiteral("Text (*.txt)"), QStringLiteral("Html (*.html)")}));
  EXPECT_EQ(visit.type, QStringLiteral("Text (*.txt)"));
  EXPECT_FALSE(visit.asksBeforeReplacing);
}

TEST_F(SaveTest, WithoutTheDataFolderTheDialogOpensInTheDocumentsFolder) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString expected = QDir(documents).exists() ? documents : QDir::homePath();
  EXPECT_EQ(SaveDialog::StartFolder(In("no-such-folder")), expected);
  EXPECT_EQ(SaveDialog::StartFolder(QString()), expected);
  EXPECT_EQ(SaveDialog::StartFolder(folder.path()), folder.path());
}

TEST_F(SaveTest, SavedReportsMatchTheGoldenFiles) {
  const struct {
    bool calculated;
    int type;
    const char* name;
    const char* golden;
  } cases[] = {
      {false, 1, "start.txt", "defaults.txt"},
      {false, 2, "start.html", "defaults.html"},
      {true, 1, "done.txt", "calculated.txt"},
      {true, 2, "done.html", "calculated.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();  // a fresh window and fresh state
    if (c.calculated) CalculateBoth();
    SaveAs(c.type, c.name);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Contents(In(c.name)), GoldenToday(c.golden));
    EXPECT_TRUE(Sveltara1().ReportLines.empty());
  }
}

TEST_F(SaveTest, TheTypeDecidesTheLayoutAndTheExtensionOfABareName) {
  const struct {
    int type;
    const char* typed;
    const char* written;
    const char* golden;
  } cases[] = {
      {1, "text.html", "text.html", "defaults.txt"},
      {2, "page.txt", "page.txt", "defaults.html"},
      {1, "plain", "plain.txt", "defaults.txt"},
      {2, "page", "page.html", "defaults.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    SaveAs(c.type, c.typed);
    EXPECT_EQ(Contents(In(c.written)), GoldenToday(c.golden));
  }
  EXPECT_EQ(Entries(folder.path()).size(), 4);
  EXPECT_TRUE(errors.empty());
}

// The extension is decided on the name alone: a folder with a full stop in its name (a user
// folder such as "j.smith") must not count as the name's extension.
TEST_F(SaveTest, ABareNameInAFolderWithAFullStopGetsTheExtension) {
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("j.smith")));
  SaveResults({.type = 2, .folder = In("j.smith"), .name = QStringLiteral("report")});
  EXPECT_EQ(Contents(In("j.smith/report.html")), GoldenToday("defaults.html"));
  EXPECT_EQ(Entries(In("j.smith")).size(), 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SaveTest, TheSecondDialogStartsAfreshButKeepsTheType) {
  SaveAs(2, "first.html");
  CalculateBoth();
  // An existing, longer file is replaced whole, without a question.
  QFile existing(In("second.html"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write(QByteArray(5000, 'x'));
  existing.close();

  const DialogVisit second = SaveAs(0, "second.html");
  EXPECT_EQ(second.directory, DataFolder());
  EXPECT_EQ(second.name, QString());
  EXPECT_EQ(second.type, QStringLiteral("Html (*.html)"));
  EXPECT_EQ(Contents(In("first.html")), GoldenToday("defaults.html"));
  EXPECT_EQ(Contents(In("second.html")), GoldenToday("calculated.html"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(SaveTest, CancelDoesNothingAndKeepsTheType) {
  SaveResults({.type = 2, .cancel = true});
  EXPECT_TRUE(Entries(folder.path()).isEmpty());
  EXPECT_TRUE(Entries(DataFolder()).isEmpty());
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(Sveltara1().ReportLines.empty());
  EXPECT_EQ(form->SaveDialog1().FilterIndex, 1);
  EXPECT_EQ(SaveResults({.cancel = true}).type, QStringLiteral("Text (*.txt)"));
}

TEST_F(SaveTest, AFailedSaveShowsWhyChangesNothingAndTheNextOneWorks) {
  const struct {
    const char* name;
    const char* target;
    bool existing;
    std::uint64_t writeLimit;
    QString message;
  } cases[] = {
      {"folder missing", "missing/report.txt", false, WriteLimit::kNone,
       QStringLiteral("Cannot create file ") + QDir::toNativeSeparators(In("missing/report.txt")) +
           QLatin1Char('.')},
      // Root ignores permission bits; a full disk is what stops it.
      {"disk full", "report.txt", true, 64, QStringLiteral("Stream write error.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.writeLimit != WriteLimit::kNone && !WriteLimit::kSupported) continue;
    const QString target = In(c.target);
    if (c.existing) {
      QFile file(target);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("the report of last week");
    }
    const QStringList before = Entries(folder.path());
    errors.clear();
    {
      WriteLimit limit(c.writeLimit);
      ASSERT_TRUE(limit.Active());
      SaveAs(1, c.target);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, c.message);
    EXPECT_EQ(errors[0].caption, QStringLiteral("Sveltara 1.1"));
    EXPECT_TRUE(Sveltara1().ReportLines.empty());
    EXPECT_EQ(Entries(folder.path()), before) << "no partial or temporary file";
    EXPECT_EQ(Contents(target), c.existing ? "the report of last week" : "<missing>");

    SaveAs(1, "again.txt");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Contents(In("again.txt")), GoldenToday("defaults.txt"));
    QFile::remove(In("again.txt"));
  }
}

TEST_F(SaveTest, TheReportQuotesTheWindowAsItIsNow) {
  CalculateBoth();
  Set("EnterHeight2", "180");  // the second page's height is not reported
  Set("EnterWeight", "70");    // edited after the calculation
  Find<QTableWidget>("ListViewBMI")->item(3, 0)->setText(QStringLiteral("normal"));
  Set("EditWeightDiff", "as typed <by hand>");

  const ReportValues v = form->CurrentReportValues();
  EXPECT_EQ(v.height, "175");
  EXPECT_EQ(v.weight, "70");
  EXPECT_EQ(v.bmi, "20,2");
  EXPECT_EQ(v.bandRange, "normal");
  EXPECT_EQ(v.bandResult, "Normal weight");
  EXPECT_EQ(v.advice, "as typed <by hand>");
  EXPECT_EQ(v.idealWeight, "68,5");
  EXPECT_EQ(v.firstTabCaption, "Body Mass Index (BMI)");
  EXPECT_EQ(v.windowCaption, "Sveltara 1.1");
  EXPECT_EQ(v.date, TodayText().toStdString());
}

}  // namespace
}  // namespace sveltara::testing
