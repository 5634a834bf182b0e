#include <QApplication>
#include <memory>

#include "app/error_display.h"
#include "app/sveltara1.h"
#include "app/tform1.h"
#include "report/program_texts.h"

int main(int argc, char* argv[]) {
  // The shared state exists before anything else runs, and outlives the window.
  static_cast<void>(sveltara::Sveltara1());
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Sveltara"));
  QApplication::setApplicationVersion(QString::fromUtf8(sveltara::kVersion));
  // The installed desktop entry and icon carry this name (packaging/CMakeLists.txt).
  QGuiApplication::setDesktopFileName(QStringLiteral("com.example.Sveltara"));

  std::unique_ptr<sveltara::TForm1> form;
  sveltara::RunGuarded([&form] {
    form = std::make_unique<sveltara::TForm1>();
    form->show();
  });
  if (form != nullptr) {
    // Closing the window ends the loop; there is nothing to save or ask.
    static_cast<void>(QApplication::exec());
  }
  form.reset();
  return 0;
}
