#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "pattern/pattern.h"

class QPainter;

// picFabricLayout: the fabric layout's cutting map, one page drawn whole in
// the view by the caller's painter (the routine that writes the PDF map),
// with one unit a millimetre and the origin at the page's top-left corner.
class FabricLayoutView : public QWidget {
  Q_OBJECT

 public:
  using PaintMap = std::function<void(QPainter& painter)>;

  explicit FabricLayoutView(QWidget* parent = nullptr);

  void SetMap(PaperSize page, PaintMap paintMap);
  // Shows the message instead of the map, until the next SetMap.
  void ShowRefusal(const QString& message);
  const QString& Refusal() const { return refusal_; }
  // The page's rectangle in the view, in pixels.
  QRectF PageRect() const;

  QSize sizeHint() const override { return {400, 520}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PaperSize page_ = PaperSizeOf(PaperKind::A4);
  PaintMap paintMap_;
  QString refusal_;
};
