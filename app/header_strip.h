#pragma once
// A raised header strip with one section that spans the whole strip, drawn by the style
// like a column header. It shows a caption and takes no input.
#include <QString>
#include <QWidget>

namespace sveltara {

class HeaderStrip : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)

 public:
  explicit HeaderStrip(QWidget* parent = nullptr);

  QString text() const { return text_; }
  void setText(const QString& text);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

}  // namespace sveltara
