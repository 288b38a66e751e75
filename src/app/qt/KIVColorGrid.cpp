/*
 * Draws a grid of colour cells and turns mouse presses into a foreground or background choice. A
 * press goes through CellAt to an index setter, and the index and colour setters pass their result
 * to Notify, which repaints and signals. Painting and hit testing share CellRect, so a click lands
 * on the cell drawn there.
 */
#include "KIVColorGrid.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int Columns = 4;
constexpr int Rows = 4;
constexpr int CellSize = 20;

QColor ToQColor(TColor Color)
{
    // Red is the lowest byte, blue the third: 0xFF8000 gives red 0, green 128, blue 255.
    const int32_t rgb = ColorToRGB(Color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace

TKIVColorGrid::TKIVColorGrid(QWidget* Parent) : QWidget(Parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The right button chooses the background: no context menu may take it.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void TKIVColorGrid::Notify(bool Changed)
{
    if (!Changed)
        return;
    update();
    emit Change();
}

void TKIVColorGrid::SetForegroundIndex(int Value) { Notify(FForeground.SetIndex(Value)); }
void TKIVColorGrid::SetBackgroundIndex(int Value) { Notify(FBackground.SetIndex(Value)); }
void TKIVColorGrid::SetForegroundColor(TColor Value) { Notify(FForeground.SetColor(Value)); }
void TKIVColorGrid::SetBackgroundColor(TColor Value) { Notify(FBackground.SetColor(Value)); }

void TKIVColorGrid::SetForegroundEnabled(bool Value)
{
    if (Value == FForegroundEnabled)
        return;
    // Neither choice changes here, so the FG mark is repainted but Change is not emitted.
    FForegroundEnabled = Value;
    update();
}

QRect TKIVColorGrid::CellRect(int Index) const
{
    // Whole-pixel division: at a width of 83 each cell is 20 wide and the last 3 pixels belong to
    // no cell, so CellAt answers -1 there.
    const int w = width() / Columns;
    const int h = height() / Rows;
    return QRect((Index % Columns) * w, (Index / Columns) * h, w, h);
}

int TKIVColorGrid::CellAt(const QPoint& Pos) const
{
    for (int i = 0; i < ColorGridCount; ++i)
        if (CellRect(i).contains(Pos))
            return i;
    return -1;
}

QSize TKIVColorGrid::sizeHint() const { return QSize(Columns * CellSize, Rows * CellSize); }
QSize TKIVColorGrid::minimumSizeHint() const { return sizeHint(); }

void TKIVColorGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (int i = 0; i < ColorGridCount; ++i) {
        const QRect r = CellRect(i).adjusted(1, 1, -1, -1);
        const QColor color = ToQColor(ColorGridColor(i));
        p.fillRect(r, color);
        p.setPen(palette().color(QPalette::Dark));
        // The outline reaches one pixel past the rectangle's size, so it is shrunk to stay on the
        // fill.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        const bool fg = FForegroundEnabled && FForeground.Index() == i;
        const bool bg = FBackground.Index() == i;
        if (!fg && !bg)
            continue;
        // The mark in whichever of black and white stands out on the cell.
        p.setPen(color.lightness() > 127 ? Qt::black : Qt::white);
        const QString mark = fg && bg ? QStringLiteral("FB") : fg ? QStringLiteral("FG") : QStringLiteral("BG");
        p.drawText(r, Qt::AlignCenter, mark);
    }
}

void TKIVColorGrid::mousePressEvent(QMouseEvent* E)
{
    const int cell = CellAt(E->position().toPoint());
    if (cell < 0)
        return;
    // With the foreground disabled, a left press matches neither branch and is ignored.
    if (E->button() == Qt::LeftButton && FForegroundEnabled)
        SetForegroundIndex(cell);
    else if (E->button() == Qt::RightButton)
        SetBackgroundIndex(cell);
}
