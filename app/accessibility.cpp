#include "app/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <utility>

namespace sveltara {
namespace {

// Rides on the label as a child, carrying what a press does.
class LinkPress : public QObject {
  Q_OBJECT

 public:
  LinkPress(QLabel* label, std::function<void()> press)
      : QObject(label), press_(std::move(press)) {}
  void operator()() const { press_(); }

 private:
  std::function<void()> press_;
};

LinkPress* PressOf(QObject* object) {
  return object->findChild<LinkPress*>(QString(), Qt::FindDirectChildrenOnly);
}

class AccessibleLink : public QAccessibleWidget {
 public:
  explicit AccessibleLink(QLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

  QString text(QAccessible::Text kind) const override {
    const auto* label = static_cast<const QLabel*>(widget());
    if (kind == QAccessible::Name || kind == QAccessible::Value) {
      const QString name = label->accessibleName();
      return name.isEmpty() ? label->text() : name;
    }
    return QAccessibleWidget::text(kind);
  }

  QStringList actionNames() const override { return {pressAction()}; }

  void doAction(const QString& action) override {
    if (action != pressAction()) return;
    if (const LinkPress* press = PressOf(widget())) (*press)();
  }
};

// An edit box as a screen reader reads it: its text, selection and cursor, and for a box
// the user may edit, the editing calls. The text carries no attributes, so it is one run.
class AccessibleEditBox : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
 public:
  explicit AccessibleEditBox(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface && !box()->isReadOnly()) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return shown();
    return QAccessibleWidget::text(kind);
  }

  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind != QAccessible::Value) {
      QAccessibleWidget::setText(kind, text);
    } else if (!box()->isReadOnly()) {
      box()->setText(text);
    }
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (box()->isReadOnly()) {
      state.readOnly = true;
    } else {
      state.editable = true;
    }
    if (box()->echoMode() != QLineEdit::Normal) state.passwordEdit = true;
    state.selectable = true;
    return state;
  }

  // QAccessibleTextInterface
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !box()->hasSelectedText()) return;
    *start = box()->selectionStart();
    *end = box()->selectionEnd();
  }
  int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) box()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index != 0) return;
    box()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return box()->cursorPosition(); }
  void setCursorPosition(int position) override { box()->setCursorPosition(position); }
  QString text(int start, int end) const override { return shown().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(shown().size()); }

  QRect characterRect(int offset) const override {
    // Where the box's own text starts, as QLineEdit lays it out when nothing is scrolled.
    QStyleOptionFrame option;
    option.initFrom(box());
    option.lineWidth = box()->hasFrame() ? box()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, box())
                                         : 0;
    const QRect contents =
        box()->style()->subElementRect(QStyle::SE_LineEditContents, &option, box());
    const QFontMetrics metrics = box()->fontMetrics();
    const QString text = shown();
    const int x = contents.left() + 2 + metrics.horizontalAdvance(text.left(offset));
    const int width = offset < text.size() ? metrics.horizontalAdvance(text.at(offset)) : 0;
    const QRect local(x, contents.top() + (contents.height() - metrics.height()) / 2, width,
                      metrics.height());
    return {box()->mapToGlobal(local.topLeft()), local.size()};
  }

  int offsetAtPoint(const QPoint& point) const override {
    return box()->cursorPositionAt(box()->mapFromGlobal(point));
  }
  void scrollToSubstring(int start, int /*end*/) override { box()->setCursorPosition(start); }

  QString attributes(int offset, int* start, int* end) const override {
    const int count = characterCount();
    if (offset < 0 || offset > count) {
      *start = *end = -1;
      return {};
    }
    *start = 0;
    *end = count;
    return {};
  }

  // QAccessibleEditableTextInterface
  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    if (box()->isReadOnly()) return;
    box()->setText(box()->text().replace(start, end - start, text));
  }

 private:
  QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
  // What the box shows: a password box's bullets, not the password.
  QString shown() const {
    return box()->echoMode() == QLineEdit::Normal ? box()->text() : box()->displayText();
  }
};

// An invisible child of the window that screen readers know as a notification: each time it
// is shown, Orca speaks its name.
class Announcer : public QWidget {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("sveltaraAnnouncer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
  }
};

class AccessibleAnnouncer : public QAccessibleWidget {
 public:
  explicit AccessibleAnnouncer(QWidget* announcer)
      : QAccessibleWidget(announcer, QAccessible::Notification) {}
};

class EmptyOnTab : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusIn) return false;
    auto* box = static_cast<QLineEdit*>(watched);
    const auto* focusIn = static_cast<const QFocusEvent*>(event);
    const bool byTab =
        focusIn->reason() == Qt::TabFocusReason || focusIn->reason() == Qt::BacktabFocusReason;
    if (!byTab || !box->text().isEmpty()) return false;
    // On Tab a box selects its whole text, which for an empty box only reports the cursor
    // where it already is. Given without that reason, the focus arrives with no report.
    QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
    static_cast<QObject*>(box)->event(&plain);
    return true;
  }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className == QLatin1String("QLineEdit")) {
    return new AccessibleEditBox(static_cast<QLineEdit*>(object));
  }
  if (qobject_cast<Announcer*>(object) != nullptr) {
    return new AccessibleAnnouncer(static_cast<QWidget*>(object));
  }
  if (className == QLatin1String("QLabel") && PressOf(object) != nullptr) {
    return new AccessibleLink(static_cast<QLabel*>(object));
  }
  return nullptr;
}

void InstallFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace

void InstallAccessibleEditBoxes() {
  InstallFactory();
}

void SkipEmptySelectAllOnTab(QLineEdit* box) {
  static EmptyOnTab filter;
  box->installEventFilter(&filter);
}

void MakeAccessibleLink(QLabel* label, std::function<void()> press) {
  InstallFactory();
  new LinkPress(label, std::move(press));
  // Qt makes a label's interface as soon as its text is set, even with no screen reader
  // listening; that one describes a plain label. Drop it so that the next query makes the
  // link.
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label);
      made != nullptr && made->role() != QAccessible::Link) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  }
}

void Announce(QWidget* speaker, const QString& text) {
  QWidget* window = speaker->window();
  auto* announcer = window->findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly);
  if (announcer == nullptr) {
    InstallFactory();
    announcer = new Announcer(window);
  }
  announcer->hide();
  announcer->setAccessibleName(text);
  announcer->show();
}

}  // namespace sveltara

#include "accessibility.moc"
