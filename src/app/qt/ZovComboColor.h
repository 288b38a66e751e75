#pragma once

#include <QComboBox>
#include <string>

#include "platform/Colors.h"

class QPainter;

enum TSortBy { ccsUnsorted, ccsColor, ccsText };

// A combo box of named colours, each drawn as a swatch in front of its name, kept unsorted, by
// colour value or by name. Each item's text is the name and its data the colour (0x00BBGGRR).
class TZovComboColor : public QComboBox {
    Q_OBJECT

public:
    explicit TZovComboColor(QWidget* Parent = nullptr);

    // Adds an item at its place in the current order; equal items stay before the new one. The
    // selection stays what it was (adding never selects).
    void AddColor(const std::string& Name, TColor Color);
    // The selected item's colour; -1 when none is selected.
    TColor GetSelectedColor() const;
    // Selects the first item of that colour; when none has it, the selection stays as it was.
    void SelectColor(TColor Color);
    TColor ItemColor(int Index) const;
    std::string ItemName(int Index) const;

    int ColorWidth() const { return FColorWidth; }
    // Widths of 4 or less are ignored.
    void SetColorWidth(int Value);
    TSortBy SortBy() const { return FSortBy; }
    // Sorts the items again (also when the order is the one already set), keeping the selected
    // colour selected.
    void SetSortBy(TSortBy Value);
    std::string Version() const { return "1.00.00"; }
    // The version is the component's own; assigning it changes nothing.
    void SetVersion(const std::string&) {}

    // One item in Rect: the background already filled, a swatch ColorWidth wide with the pen's
    // outline, then the name.
    void DrawItem(QPainter& Painter, int Index, const QRect& Rect) const;
    static QRect SwatchRect(const QRect& Item, int ColorWidth, int ItemHeight);
    static QRect NameRect(const QRect& Item, int ColorWidth);

    static constexpr int ItemHeight = 16;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    // Whether item A goes after item B in the current order.
    bool Greater(TColor ColorA, const std::string& NameA, TColor ColorB, const std::string& NameB) const;
    void Exchange(int A, int B);

    int FColorWidth = 18;
    TSortBy FSortBy = ccsUnsorted;
};
