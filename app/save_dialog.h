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
  // Appended, without its period, to a name typed without an extension when the selected
  // type's pattern names no single extension of its own.
  QString DefaultExt;
  // The window title; empty gives the system's usual title for saving.
  QString Title;
  // The folder shown at opening. Where it does not exist, the user's documents folder.
  QString InitialDir;
  // The name box at opening; after a confirmed dialog, the chosen file's full path.
  QString FileName;

  // Shows the dialog modally. True when the user confirms, false on cancel or close.
  // Choosing an existing file asks no question.
  bool Execute();

  // The type list as shown ("Text (*.txt)", ...) and the extension a typed name without
  // one gets under each type ("txt", ...), in the order of Filter.
  QStringList TypeNames() const;
  QStringList TypeExtensions() const;

  // The folder the dialog opens in for `initialDir`.
  static QString StartFolder(const QString& initialDir);

 private:
  QWidget* owner_;
};

}  // namespace sveltara
