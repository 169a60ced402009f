// frmGettingStarted, Help > Getting Started (F1): a labelled drawing of the
// canopy (the diameter, the height, the overhang, one gore, the vent) and the
// maker's chain from a payload to a sewn canopy, each step with its keys.
// It reads no design: the drawing is of a canopy in general.
#pragma once

#include <QStringList>
#include <QWidget>

// The drawing of the canopy from the side and from above, with its labels.
class CanopyDrawing : public QWidget {
  Q_OBJECT

 public:
  explicit CanopyDrawing(QWidget* parent = nullptr);

  // The labels the drawing writes, in the order it writes them.
  static QStringList Labels();
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class FrmGettingStarted : public QWidget {
  Q_OBJECT

 public:
  explicit FrmGettingStarted(QWidget* parent = nullptr);

  // The steps as the window lists them.
  QString Steps() const;
};
