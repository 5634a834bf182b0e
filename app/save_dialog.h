#pragma once
// The save dialog of the report: a few settings and Execute(), over QFileDialog. The
// settings live as long as the window; the dialog itself is built at each opening, so the
// name box always starts from FileName and nothing of it costs anything at start-up.
#include <QString>
#include <QStringList>

class QWidget;

namespace sveltara {

class SaveDialog {
 public:
  explicit SaveDialog(QWidget* owner) : owner_(owner) {}

  // File types as "display|pattern|display|pattern..."; each display name is shown in the
  // type list, and the dialog lists the files that match the selected type's pattern.
  QString Filter;
  // The selected type, counted from 1. Preselected at opening; after a confirmed dialog,
  // the type that was selected then. A cancel leaves it as it was.
  int FilterIndex = 1;
  // The window title; empty gives the system's usual title for saving.
  QString Title;
  // The folder shown at opening. Where it does not exist, the user's documents folder.
  QString InitialDir;
  // The name box at opening; after a confirmed dialog, the chosen file's full path.
  QString FileName;

  // Shows the dialog modally. True when the user confirms, false on cancel or close.
  // Choosing an existing file asks no question.
  bool Execute();

  // The type list as shown ("Text (*.txt)", ...), in the order of Filter. The dialog appends
  // no extension to a typed name: the window does, by the rule the web page uses too.
  QStringList TypeNames() const;

  // The folder the dialog opens in for `initialDir`.
  static QString StartFolder(const QString& initialDir);

 private:
  QWidget* owner_;
};

}  // namespace sveltara
