#pragma once
// A fresh window and fresh program state for each test, with the error display recorded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <vector>

#include "app/edit_text.h"
#include "app/error_display.h"
#include "app/sveltara1.h"
#include "app/tform1.h"

namespace sveltara::testing {

// The modal dialog of type `Dialog` once it is up, or nullptr after five seconds. Call it
// from a timer started before the dialog's exec().
template <class Dialog>
Dialog* WaitForModal() {
  Dialog* dialog = nullptr;
  (void)QTest::qWaitFor(
      [&] {
        dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        return dialog != nullptr;
      },
      5000);
  return dialog;
}

struct ShownError {
  QString caption;
  QString text;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSveltara1();
    QGuiApplication::setApplicationDisplayName(QString());
    SetErrorSink([this](const QString& caption, const QString& text) {
      errors.push_back({caption, text});
    });
    form = std::make_unique<TForm1>();
  }

  void TearDown() override {
    form.reset();
    SetErrorSink({});
  }

  // Shows the window and waits until it is the active one (for focus and mouse tests).
  void ShowActive() {
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  template <class Widget = QWidget>
  Widget* Find(const char* name) const {
    auto* widget = form->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QLineEdit* Box(const char* name) const { return Find<QLineEdit>(name); }
  QString Text(const char* name) const { return Box(name)->text(); }
  void Set(const char* name, const char* text) const {
    SetEditText(Box(name), QString::fromUtf8(text));
  }
  void Click(const char* button) const { Find<QPushButton>(button)->click(); }
  QTabWidget* Pages() const { return Find<QTabWidget>("PageControl1"); }
  QTabBar* TabStrip() const { return Pages()->tabBar(); }

  std::unique_ptr<TForm1> form;
  std::vector<ShownError> errors;
};

}  // namespace sveltara::testing
