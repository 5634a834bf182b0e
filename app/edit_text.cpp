#include "app/edit_text.h"

#include <QLineEdit>
#include <QVariant>
#include <algorithm>

namespace sveltara {
namespace {

constexpr char kTypedLimit[] = "sveltaraTypedLimit";

// QLineEdit::setMaxLength re-sets the text, which moves the cursor to the end; put it back
// where the user left it.
void SetMaxLengthKeepingCursor(QLineEdit* box, int maxLength) {
  if (box->maxLength() == maxLength) return;
  const int cursor = box->cursorPosition();
  box->setMaxLength(maxLength);
  box->setCursorPosition(cursor);
}

}  // namespace

void InstallTypedLimit(QLineEdit* box) {
  box->setProperty(kTypedLimit, box->maxLength());
  // After an edit by the user, the allowance shrinks back toward the limit.
  QObject::connect(box, &QLineEdit::textEdited, box, [box] {
    const int limit = TypedLimit(box);
    SetMaxLengthKeepingCursor(box, std::max(limit, static_cast<int>(box->text().size())));
  });
}

int TypedLimit(const QLineEdit* box) {
  const QVariant limit = box->property(kTypedLimit);
  return limit.isValid() ? limit.toInt() : box->maxLength();
}

void SetEditText(QLineEdit* box, const QString& text) {
  const int limit = TypedLimit(box);
  // Raise the allowance first so that setText keeps every character.
  box->setMaxLength(std::max(limit, static_cast<int>(text.size())));
  box->setText(text);
}

}  // namespace sveltara
