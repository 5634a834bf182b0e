#include "app/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QObject>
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

QAccessibleInterface* LinkFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("QLabel") || PressOf(object) == nullptr) return nullptr;
  return new AccessibleLink(static_cast<QLabel*>(object));
}

}  // namespace

void MakeAccessibleLink(QLabel* label, std::function<void()> press) {
  static const bool installed = [] {
    QAccessible::installFactory(LinkFactory);
    return true;
  }();
  (void)installed;
  new LinkPress(label, std::move(press));
  // Qt makes a label's interface as soon as its text is set, even with no screen reader
  // listening; that one describes a plain label. Drop it so that the next query makes the
  // link.
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label);
      made != nullptr && made->role() != QAccessible::Link) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  }
}

}  // namespace sveltara

#include "accessibility.moc"
