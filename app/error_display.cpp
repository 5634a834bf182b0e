/*
 * Sends an error text, captioned with the application's display name, to the installed sink, or to
 * a modal message box while the sink is empty.
 */
#include "app/error_display.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include "handlers/handlers.h"

namespace sveltara {
namespace {

// Built on the first call, so it is ready however early a caller comes.
ErrorSink& Sink() {
  static ErrorSink sink;
  return sink;
}

void ShowMessageBox(const QString& caption, const QString& text) {
  // Built only when needed; owned by the active window so it is centred over it.
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  // Otherwise Qt could take a message containing tags for rich text.
  box.setTextFormat(Qt::PlainText);
  // Blocks until the box is closed, so the local object lasts long enough.
  box.exec();
}

}  // namespace

void ShowError(const QString& text) {
  const QString caption = QGuiApplication::applicationDisplayName();
  if (Sink()) {
    Sink()(caption, text);
  } else {
    ShowMessageBox(caption, text);
  }
}

void ShowException(const QString& message) {
  ShowError(QString::fromStdString(WithFullStop(message.toStdString())));
}

void SetErrorSink(ErrorSink sink) {
  Sink() = std::move(sink);
}

}  // namespace sveltara
