// The yardstick for the program's start-up: the least a Qt Widgets program can do and still
// show a window like ours, one fixed-size window of 418 x 249 holding a three-page tab
// widget. Built with the same Qt, compiler and flags as the program.
#include <QApplication>
#include <QTabWidget>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Startup baseline"));
  window.setFixedSize(418, 249);
  auto* pages = new QTabWidget(&window);
  pages->setGeometry(8, 8, 401, 233);
  pages->addTab(new QWidget, QStringLiteral("First"));
  pages->addTab(new QWidget, QStringLiteral("Second"));
  pages->addTab(new QWidget, QStringLiteral("Third"));
  window.show();
  return QApplication::exec();
}
