/*
 * Translates the '|'-separated Filter into QFileDialog's name filters, runs the dialog, and writes
 * the chosen path and type back into the settings. Both are written only after acceptance with a
 * file, so a cancel leaves them untouched for the next opening.
 */
#include "app/save_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace sveltara {
namespace {

// "display|pattern|..." as (display, pattern) pairs; a display without a pattern is dropped.
QList<QStringList> FilterPairs(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QList<QStringList> pairs;
  // The bound i + 1 keeps a lone last part from being read as a pair: "A|*.a|B" yields only (A,
  // *.a), and an empty filter yields none.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    pairs.append({parts.at(i), parts.at(i + 1)});
  }
  return pairs;
}

}  // namespace

QStringList SaveDialog::TypeNames() const {
  QStringList names;
  for (const QStringList& pair : FilterPairs(Filter)) {
    const QString& display = pair.at(0);
    // QFileDialog separates patterns by spaces, so "*.htm;*.html" becomes "*.htm *.html".
    const QString pattern = QString(pair.at(1)).replace(QLatin1Char(';'), QLatin1Char(' '));
    // QFileDialog reads the patterns from the last parentheses of the name.
    const QString shown = QStringLiteral("(") + pattern + QStringLiteral(")");
    // "Text (*.txt)" with pattern "*.txt" stays as it is, while plain "Text" becomes "Text
    // (*.txt)".
    names.append(display.endsWith(shown) ? display : display + QLatin1Char(' ') + shown);
  }
  return names;
}

QString SaveDialog::StartFolder(const QString& initialDir) {
  if (!initialDir.isEmpty() && QDir(initialDir).exists()) return initialDir;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QDir(documents).exists()) return documents;
  return QDir::homePath();
}

bool SaveDialog::Execute() {
  QFileDialog dialog(owner_, Title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setDirectory(StartFolder(InitialDir));

  const QStringList names = TypeNames();
  dialog.setNameFilters(names);
  // FilterIndex 1 is list position 0; an index outside the list selects nothing and leaves the
  // dialog's own default.
  const qsizetype preselected = FilterIndex - 1;
  if (preselected >= 0 && preselected < names.size()) {
    dialog.selectNameFilter(names.at(preselected));
  }
  if (!FileName.isEmpty()) dialog.selectFile(FileName);

  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  FileName = chosen.front();
  const qsizetype selected = names.indexOf(dialog.selectedNameFilter());
  if (selected >= 0) FilterIndex = static_cast<int>(selected + 1);
  return true;
}

}  // namespace sveltara
