#pragma once
// The application's error display: every failure that leaves a handler ends here, is shown
// to the user in a message box, and the program goes on.
#include <QString>
#include <exception>
#include <functional>
#include <utility>

#include "calc/errors.h"

namespace sveltara {

// Shows `text` as it is in a modal box captioned with the application's display name, with
// the critical icon and one OK button: a handler's error comes as the display shows it.
void ShowError(const QString& text);

// Shows the message of a failure caught here, with its full stop, as ShowError does.
void ShowException(const QString& message);

// Where ShowError sends the caption and the text. The default is the message box;
// tests put a recorder here and restore the default with an empty function.
using ErrorSink = std::function<void(const QString& caption, const QString& text)>;
void SetErrorSink(ErrorSink sink);

// Runs `action`; whatever it throws is shown by ShowException and goes no further. No
// exception may travel through Qt's code, so every handler is entered through this.
template <class Action>
void RunGuarded(Action&& action) noexcept {
  try {
    std::forward<Action>(action)();
  } catch (const Exception& error) {
    ShowException(QString::fromStdString(error.Message()));
  } catch (const std::exception& error) {
    ShowException(QString::fromLocal8Bit(error.what()));
  } catch (...) {
    ShowException(QStringLiteral("Unknown error"));
  }
}

// A slot for connect() that runs the handler `method` of `object` guarded.
template <class Object>
auto Guarded(Object* object, void (Object::*method)()) {
  return [object, method] { RunGuarded([object, method] { (object->*method)(); }); };
}

}  // namespace sveltara
