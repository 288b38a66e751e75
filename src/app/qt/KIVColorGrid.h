#pragma once

#include <QWidget>

#include "app/ColorGridTable.h"

// A 4 x 4 grid of the 16 grid colours (ColorGridTable.h) with a foreground and a background
// choice: the left mouse button picks the foreground cell, the right one the background cell.
// The foreground cell is marked "FG", the background cell "BG", a cell that is both "FB". A colour
// that no cell shows leaves that choice without a marked cell, still answering that colour.
// With ForegroundEnabled false only the background can be chosen. Change is emitted whenever
// either choice changes, by the mouse or by a setter.
class TKIVColorGrid : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool ForegroundEnabled READ ForegroundEnabled WRITE SetForegroundEnabled)

public:
    explicit TKIVColorGrid(QWidget* Parent = nullptr);

    int ForegroundIndex() const { return FForeground.Index(); }
    int BackgroundIndex() const { return FBackground.Index(); }
    // Indexes outside 0-15 are ignored.
    void SetForegroundIndex(int Value);
    void SetBackgroundIndex(int Value);
    TColor ForegroundColor() const { return FForeground.Color(); }
    TColor BackgroundColor() const { return FBackground.Color(); }
    void SetForegroundColor(TColor Value);
    void SetBackgroundColor(TColor Value);
    bool ForegroundEnabled() const { return FForegroundEnabled; }
    void SetForegroundEnabled(bool Value);

    // Where cell Index is drawn.
    QRect CellRect(int Index) const;
    // The cell under a point; -1 outside the cells.
    int CellAt(const QPoint& Pos) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void Change();

protected:
    void paintEvent(QPaintEvent* E) override;
    void mousePressEvent(QMouseEvent* E) override;

private:
    // Repaints and emits Change when a setter changed anything.
    void Notify(bool Changed);

    TColorGridCell FForeground{0};
    TColorGridCell FBackground{15};
    bool FForegroundEnabled = true;
};
