/*
 * Keeps a combo box of colours in order and paints it with swatches. AddColor inserts each item at
 * its sorted place, SetSortBy reorders the existing items, and both rely on Greater for the order.
 * DrawItem paints one item for both the closed box (paintEvent) and the drop-down list (the
 * delegate), so the two look alike. The colour lives in the item's data, so text and data must
 * move together.
 */
#include "ZovComboColor.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include "platform/CodePage.h"
#include "platform/qt/QtText.h"

namespace {

// Red is the lowest byte: an RGB value of 0x00FF8000 gives red 0, green 128 and blue 255.
QColor ToQColor(TColor Color)
{
    const int32_t rgb = ColorToRGB(Color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Draws the list's items the way the closed box draws its selected one.
class TColorItemDelegate : public QStyledItemDelegate {
public:
    explicit TColorItemDelegate(TZovComboColor& Combo) : QStyledItemDelegate(&Combo), FCombo(Combo) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        const bool selected = Option.state & QStyle::State_Selected;
        Painter->save();
        Painter->fillRect(Option.rect, Option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        // DrawItem uses the current pen for both outline and name, so the pen is set first.
        Painter->setPen(Option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        FCombo.DrawItem(*Painter, Index.row(), Option.rect);
        Painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // Room for the swatch and the gap NameRect leaves: 18 + 4 = 22 pixels more than the text
        // at the default width.
        return {QStyledItemDelegate::sizeHint(Option, Index).width() + FCombo.ColorWidth() + 4,
                TZovComboColor::ItemHeight};
    }

private:
    // The combo box is also the delegate's parent and deletes it, so the reference stays valid for
    // as long as the delegate is used.
    TZovComboColor& FCombo;
};

}  // namespace

TZovComboColor::TZovComboColor(QWidget* Parent) : QComboBox(Parent)
{
    setItemDelegate(new TColorItemDelegate(*this));
}

bool TZovComboColor::Greater(TColor ColorA, const std::string& NameA, TColor ColorB, const std::string& NameB) const
{
    // Colours compare as plain numbers with blue in the highest byte, so 0x00010000 goes after
    // 0x000000FF.
    if (FSortBy == ccsColor)
        return ColorA > ColorB;
    if (FSortBy == ccsText)
        return AnsiLowerCase(NameA) > AnsiLowerCase(NameB);
    return false;
}

TColor TZovComboColor::ItemColor(int Index) const { return static_cast<TColor>(itemData(Index).toInt()); }

std::string TZovComboColor::ItemName(int Index) const { return FromQString(itemText(Index)); }

void TZovComboColor::AddColor(const std::string& Name, TColor Color)
{
    int at = count();
    // Finds the first item that belongs after the new one, which needs the list to be in order
    // already. By name, Green added to Blue, Red stops at Red and goes in at index 1.
    if (FSortBy != ccsUnsorted)
        for (int i = 0; i < count(); ++i)
            if (Greater(ItemColor(i), ItemName(i), Color, Name)) {
                at = i;
                break;
            }
    // A combo box selects the first item added to it; this one keeps its selection.
    const bool noneSelected = currentIndex() < 0;
    insertItem(at, ToQString(Name), QVariant(static_cast<int>(Color)));
    if (noneSelected)
        setCurrentIndex(-1);
}

TColor TZovComboColor::GetSelectedColor() const
{
    return currentIndex() < 0 ? -1 : ItemColor(currentIndex());
}

void TZovComboColor::SelectColor(TColor Color)
{
    for (int i = 0; i < count(); ++i)
        if (ItemColor(i) == Color) {
            setCurrentIndex(i);
            return;
        }
}

void TZovComboColor::SetColorWidth(int Value)
{
    if (Value <= 4 || Value == FColorWidth)
        return;
    FColorWidth = Value;
    // The closed box and the open list are separate widgets, so each needs its own repaint.
    update();
    view()->viewport()->update();
}

void TZovComboColor::Exchange(int A, int B)
{
    // Both parts of A are saved before they are overwritten. The current index does not follow the
    // exchange.
    const QString text = itemText(A);
    const QVariant data = itemData(A);
    setItemText(A, itemText(B));
    setItemData(A, itemData(B));
    setItemText(B, text);
    setItemData(B, data);
}

void TZovComboColor::SetSortBy(TSortBy Value)
{
    FSortBy = Value;
    if (Value == ccsUnsorted)
        return;
    // Exchanging contents leaves the current index on its row, which may then hold another colour.
    // The colour is remembered and selected again; if several items share it, the first one is
    // selected.
    const TColor selected = GetSelectedColor();
    // A bubble sort that exchanges only strictly smaller items: equal items keep their order.
    const int n = count();
    // Each pass carries the smallest remaining item up to position p. By name, C, A, B becomes A,
    // C, B after the first pass and A, B, C after the second.
    for (int p = 0; p < n - 1; ++p)
        for (int j = n - 1; j > p; --j)
            if (Greater(ItemColor(j - 1), ItemName(j - 1), ItemColor(j), ItemName(j)))
                Exchange(j, j - 1);
    SelectColor(selected);
}

QRect TZovComboColor::SwatchRect(const QRect& Item, int ColorWidth, int ItemHeight)
{
    // From (L + 1, T + 1) to (L + ColorWidth - 1, T + ItemHeight - 1), the right and bottom
    // edges excluded.
    return QRect(QPoint(Item.left() + 1, Item.top() + 1), QPoint(Item.left() + ColorWidth - 2, Item.top() + ItemHeight - 2));
}

// With a width of 18 the name starts 22 pixels from the left; the swatch ends at 16, which leaves
// five free columns.
QRect TZovComboColor::NameRect(const QRect& Item, int ColorWidth)
{
    return QRect(QPoint(Item.left() + ColorWidth + 4, Item.top() + 1), QPoint(Item.right(), Item.bottom() - 1));
}

void TZovComboColor::DrawItem(QPainter& Painter, int Index, const QRect& Rect) const
{
    // paintEvent passes -1 when nothing is selected; the box then stays empty.
    if (Index < 0 || Index >= count())
        return;
    const QRect swatch = SwatchRect(Rect, FColorWidth, std::min(ItemHeight, Rect.height()));
    Painter.fillRect(swatch, ToQColor(ItemColor(Index)));
    // drawRect with a one-pixel pen covers one pixel more than the given width and height, so the
    // outline is shrunk to stay on the swatch.
    Painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    Painter.drawText(NameRect(Rect, FColorWidth), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, itemText(Index));
}

void TZovComboColor::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Centres a 16-pixel row in the edit field: a field 20 high starting at 2 gives 4.
    const int top = field.top() + (field.height() - ItemHeight) / 2;
    painter.setPen(palette().color(QPalette::Text));
    DrawItem(painter, currentIndex(), QRect(field.left(), top, field.width(), ItemHeight));
}
