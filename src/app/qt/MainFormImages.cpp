/*
 * Draws the icons of the main window in code instead of loading image files. A table, built on
 * first use, maps an object name to a function that paints on a small grid. The two public
 * functions look a name up there and have the painter function rendered into a fresh icon on each
 * call, without caching the result. One serves the document tabs, where a changed page is the
 * plain page with a pencil painted over it; the other serves actions and buttons by object name. A
 * name or index that is not known gives a null icon, not an error.
 */
#include "MainFormImages.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <functional>

namespace {

// Glyphs are drawn on a 16 x 16 grid and rendered at twice that size, so they stay sharp on
// screens that scale.
constexpr int Grid = 16;
// With 2, a glyph fills a 32 x 32 pixmap that is still shown as 16 x 16. Drawings use grid units
// throughout, so changing this leaves their coordinates valid.
constexpr int Scale = 2;

using TDraw = std::function<void(QPainter&)>;

// Each glyph gets its own painter and pixmap, so a drawing may leave pen, brush, font or transform
// changed without affecting the next one. Paint must hold a function: calling an empty one throws.
QIcon Draw(const TDraw& Paint)
{
    QPixmap pixmap(Grid * Scale, Grid * Scale);
    // A new pixmap starts with undefined contents; the fill also gives it the transparency around
    // the glyph.
    pixmap.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is changed and copied into the icon.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(Scale, Scale);
        Paint(p);
    }
    // Set only after painting: a painter opened on a pixmap that already has ratio 2 scales by
    // itself, and together with the scale above the glyph would come out four times as large and
    // be cut off.
    pixmap.setDevicePixelRatio(Scale);
    return QIcon(pixmap);
}

// Colours shared by the drawings, which derive shades from them with darker() and lighter(), so a
// change here shows in several glyphs.
const QColor Ink(40, 40, 40);
const QColor Paper(255, 255, 255);
const QColor PaperEdge(90, 90, 110);
const QColor Folder(235, 190, 60);
const QColor FolderEdge(150, 110, 20);
const QColor Blue(40, 90, 190);
const QColor Red(200, 40, 40);
const QColor Green(40, 140, 60);

// A sheet with its top right corner cut by 3 units. The half units centre the one-unit pen on a
// grid cell, which keeps straight edges crisp: the default sheet runs from 3.5 to 12.5 across and
// from 1.5 to 14.5 down. Its own pen and brush stay set on return, so callers choose theirs
// afterwards.
void Page(QPainter& p, double X = 3, double Y = 1, double W = 10, double H = 14)
{
    QPainterPath path;
    path.moveTo(X + 0.5, Y + 0.5);
    path.lineTo(X + W - 3.5, Y + 0.5);
    path.lineTo(X + W - 0.5, Y + 3.5);
    path.lineTo(X + W - 0.5, Y + H - 0.5);
    path.lineTo(X + 0.5, Y + H - 0.5);
    path.closeSubpath();
    p.setPen(QPen(PaperEdge, 1));
    p.setBrush(Paper);
    p.drawPath(path);
    // These two strokes make the fold: on the default sheet, from (9.5, 1.5) down to (9.5, 4.5),
    // then right to (12.5, 4.5), where the cut ends.
    p.drawLine(QPointF(X + W - 3.5, Y + 0.5), QPointF(X + W - 3.5, Y + 3.5));
    p.drawLine(QPointF(X + W - 3.5, Y + 3.5), QPointF(X + W - 0.5, Y + 3.5));
}

// Y is the first line and the rest follow 2.5 units apart, so four lines from 6 lie at 6, 8.5, 11
// and 13.5, just inside the default sheet's lower edge at 14.5. The pen stays changed on return.
void TextLines(QPainter& p, double X, double Y, int Count, double Width, const QColor& Color = QColor(150, 150, 160))
{
    p.setPen(QPen(Color, 1));
    for (int i = 0; i < Count; ++i)
        p.drawLine(QPointF(X, Y + i * 2.5), QPointF(X + Width, Y + i * 2.5));
}

// Letters drawn into a picture: bold, sized in pixels.
void UseBoldFont(QPainter& p, const QString& Family, int PixelSize)
{
    QFont f(Family);
    // Pixels here are grid units, because the painter is scaled: size 8 becomes 16 pixels in the
    // pixmap. A point size would vary with the resolution of the device.
    f.setPixelSize(PixelSize);
    f.setBold(true);
    p.setFont(f);
}

// A short text on a small rounded plate: the palette's tag buttons.
TDraw Badge(const QString& Text, const QColor& Color = Blue, bool Bold = true, bool Italic = false,
            bool Underline = false)
{
    // Captured by value, since the function is kept in the table long after the arguments are
    // gone.
    return [=](QPainter& p) {
        p.setPen(QPen(Color.darker(130), 1));
        p.setBrush(Color.lighter(185));
        p.drawRoundedRect(QRectF(0.5, 1.5, 15, 13), 2.5, 2.5);
        QFont f(QStringLiteral("DejaVu Sans"));
        // Longer texts get smaller letters to stay on the plate: "B" is drawn at 11, "td" at 8 and
        // "tbl" at 6. Nothing shrinks below 6, so a text much longer than three characters would
        // not fit.
        f.setPixelSize(Text.size() <= 1 ? 11 : Text.size() == 2 ? 8 : 6);
        f.setBold(Bold);
        f.setItalic(Italic);
        f.setUnderline(Underline);
        p.setFont(f);
        p.setPen(Color.darker(160));
        // This rectangle and the plate share the centre (8, 8), which is what puts the text in the
        // middle of the plate.
        p.drawText(QRectF(0, 1, 16, 14), Qt::AlignCenter, Text);
    };
}

// Five bars of unequal length stand for a paragraph. The alignment is compared as a whole, so
// anything but exactly AlignLeft or AlignRight, even a combination with a vertical flag, is drawn
// centred.
TDraw Aligned(Qt::Alignment Align)
{
    return [=](QPainter& p) {
        p.setPen(QPen(Ink, 1.2));
        const double widths[] = {12, 8, 12, 6, 10};
        for (int i = 0; i < 5; ++i) {
            const double w = widths[i];
            // The bars keep within 2 to 14. One of width 8 runs from 2 to 10 on the left, from 6
            // to 14 on the right and from 4 to 12 when centred.
            const double x = Align == Qt::AlignLeft ? 2 : Align == Qt::AlignRight ? 14 - w : 8 - w / 2;
            p.drawLine(QPointF(x, 3.5 + i * 2.5), QPointF(x + w, 3.5 + i * 2.5));
        }
    };
}

// The table is filled once, by the first call, and lives until the program ends, so the returned
// reference stays valid. Keys must match the looked-up object names exactly, case included; a
// renamed widget or action loses its picture until its key is renamed too. Inserting a key twice
// keeps the later drawing.
const QHash<QString, TDraw>& Glyphs()
{
    static const QHash<QString, TDraw> glyphs = [] {
        QHash<QString, TDraw> g;
        const TDraw document = [](QPainter& p) {
            Page(p);
            TextLines(p, 5, 6, 4, 6);
        };
        const TDraw newFile = [](QPainter& p) {
            Page(p);
            p.setPen(QPen(QColor(230, 160, 0), 1.5));
            const QPointF c(11.5, 4.5);
            // Four strokes through the same centre, 45 degrees apart, make a star of eight rays.
            // It is drawn after the page so that it covers the folded corner.
            for (int i = 0; i < 4; ++i) {
                const double a = i * 3.14159 / 4;
                p.drawLine(c + QPointF(3.5 * std::cos(a), 3.5 * std::sin(a)), c - QPointF(3.5 * std::cos(a), 3.5 * std::sin(a)));
            }
        };
        const TDraw open = [](QPainter& p) {
            p.setPen(QPen(FolderEdge, 1));
            p.setBrush(Folder.darker(110));
            // The back and the tab of the folder come first; the slanted front is then painted
            // over them, which makes the folder look open.
            p.drawRect(QRectF(1.5, 3.5, 12, 10));
            p.drawRect(QRectF(1.5, 2.5, 5, 2));
            p.setBrush(Folder);
            QPolygonF front;
            front << QPointF(3.5, 6.5) << QPointF(15.5, 6.5) << QPointF(13.5, 13.5) << QPointF(1.5, 13.5);
            p.drawPolygon(front);
        };
        const TDraw save = [](QPainter& p) {
            p.setPen(QPen(Blue.darker(150), 1));
            p.setBrush(Blue);
            p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1, 1);
            p.setBrush(Paper);
            p.drawRect(QRectF(4.5, 1.5, 7, 5));
            p.setBrush(QColor(200, 200, 210));
            p.drawRect(QRectF(4.5, 9.5, 7, 5));
        };
        const TDraw print = [](QPainter& p) {
            p.setPen(QPen(PaperEdge, 1));
            p.setBrush(Paper);
            p.drawRect(QRectF(4.5, 1.5, 7, 5));
            p.setBrush(QColor(170, 170, 180));
            p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
            p.setBrush(Paper);
            p.drawRect(QRectF(4.5, 10.5, 7, 4));
        };
        const TDraw find = [](QPainter& p) {
            p.setPen(QPen(Ink, 1.5));
            p.setBrush(QColor(200, 225, 255));
            p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
            p.setPen(QPen(Ink, 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
        };
        const TDraw replace = [](QPainter& p) {
            UseBoldFont(p, QStringLiteral("DejaVu Sans"), 8);
            p.setPen(Ink);
            p.drawText(QRectF(0, 0, 8, 8), Qt::AlignCenter, QStringLiteral("a"));
            p.setPen(Blue);
            p.drawText(QRectF(8, 8, 8, 8), Qt::AlignCenter, QStringLiteral("b"));
            p.setPen(QPen(Red, 1.2));
            p.drawLine(QPointF(3, 10), QPointF(3, 13));
            p.drawLine(QPointF(3, 13), QPointF(7, 13));
            p.drawLine(QPointF(5.5, 11.5), QPointF(7, 13));
            p.drawLine(QPointF(5.5, 14.5), QPointF(7, 13));
        };
        const TDraw undo = [](QPainter& p) {
            p.setPen(QPen(Blue, 2, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // Qt counts arcs in sixteenths of a degree, from three o'clock, with negative spans
            // running clockwise. This one starts at the top and sweeps 240 degrees clockwise; the
            // arrow head below sits at its start and points left.
            p.drawArc(QRectF(3, 4, 10, 9), 90 * 16, -240 * 16);
            p.setBrush(Blue);
            p.setPen(Qt::NoPen);
            QPolygonF head;
            head << QPointF(1, 4.5) << QPointF(7, 1) << QPointF(7, 8);
            p.drawPolygon(head);
        };
        // The undo arrow, mirrored.
        const TDraw redo = [undo](QPainter& p) {
            // Moving first and then flipping maps x to 16 - x, so the arrow's tip goes from 1 to
            // 15. The flip alone would put the whole glyph at negative x, outside the pixmap.
            p.translate(16, 0);
            p.scale(-1, 1);
            undo(p);
        };
        const TDraw cut = [](QPainter& p) {
            p.setPen(QPen(Ink, 1.3));
            p.drawLine(QPointF(5, 1), QPointF(10.5, 10));
            p.drawLine(QPointF(11, 1), QPointF(5.5, 10));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Red, 1.5));
            p.drawEllipse(QPointF(4.5, 12), 2.5, 2.5);
            p.drawEllipse(QPointF(11.5, 12), 2.5, 2.5);
        };
        const TDraw copy = [](QPainter& p) {
            Page(p, 1, 1, 9, 11);
            // The second sheet is filled, so it must come after the first to hide the part it
            // overlaps.
            Page(p, 6, 4, 9, 11);
            TextLines(p, 8, 8.5, 3, 5);
        };
        const TDraw paste = [](QPainter& p) {
            p.setPen(QPen(FolderEdge, 1));
            p.setBrush(QColor(190, 140, 80));
            p.drawRoundedRect(QRectF(1.5, 2.5, 11, 12), 1, 1);
            p.setBrush(QColor(210, 210, 220));
            p.drawRect(QRectF(4.5, 1.5, 5, 3));
            Page(p, 7, 6, 8, 9);
        };
        const TDraw pretty = [](QPainter& p) {
            p.setPen(QPen(Blue, 1.3));
            // Left offsets of the five lines, stepping in and out like nested tags: offset 1 gives
            // a line from 2 to 8, offset 7 one from 8 to 14.
            const double indents[] = {1, 4, 7, 4, 1};
            for (int i = 0; i < 5; ++i)
                p.drawLine(QPointF(indents[i] + 1, 3 + i * 2.5), QPointF(indents[i] + 7, 3 + i * 2.5));
        };
        const TDraw browser = [](QPainter& p) {
            p.setPen(QPen(Blue.darker(130), 1));
            p.setBrush(QColor(120, 180, 240));
            p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
            // Without this the inner ellipse, which serves as a meridian, would be filled as well.
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(8, 8), 3, 6.5);
            p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
            p.setPen(QPen(Green, 1.5));
            p.drawArc(QRectF(3, 3, 6, 5), 0, 180 * 16);
        };
        const TDraw close = [](QPainter& p) {
            p.setPen(QPen(Red, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(4, 4), QPointF(12, 12));
            p.drawLine(QPointF(12, 4), QPointF(4, 12));
        };
        // A toolbar button, its menu item and its popup menu item are separate keys for one
        // drawing, so each needs its own entry.
        g.insert(QStringLiteral("btnNew"), newFile);
        g.insert(QStringLiteral("New1"), newFile);
        g.insert(QStringLiteral("btnOpen"), open);
        g.insert(QStringLiteral("Open1"), open);
        g.insert(QStringLiteral("btnSave"), save);
        g.insert(QStringLiteral("Save1"), save);
        g.insert(QStringLiteral("btnPrint"), print);
        g.insert(QStringLiteral("btnFind"), find);
        g.insert(QStringLiteral("mnuFind"), find);
        g.insert(QStringLiteral("btnReplace"), replace);
        g.insert(QStringLiteral("Replace1"), replace);
        g.insert(QStringLiteral("btnUndo"), undo);
        g.insert(QStringLiteral("Undo1"), undo);
        g.insert(QStringLiteral("pmnuUndo"), undo);
        g.insert(QStringLiteral("Redo1"), redo);
        g.insert(QStringLiteral("pmnuRedo"), redo);
        g.insert(QStringLiteral("btnCut"), cut);
        g.insert(QStringLiteral("Cut1"), cut);
        g.insert(QStringLiteral("pmnuCut"), cut);
        g.insert(QStringLiteral("btnCopy"), copy);
        g.insert(QStringLiteral("Copy1"), copy);
        g.insert(QStringLiteral("pmnuCopy"), copy);
        g.insert(QStringLiteral("btnPaste"), paste);
        g.insert(QStringLiteral("Paste1"), paste);
        g.insert(QStringLiteral("pmnuPaste"), paste);
        g.insert(QStringLiteral("tbtnPrettyHTML"), pretty);
        g.insert(QStringLiteral("mnuPrettyHTML"), pretty);
        g.insert(QStringLiteral("btnURL"), browser);
        g.insert(QStringLiteral("Close1"), close);
        g.insert(QStringLiteral("pmnuCloseFile"), close);
        g.insert(QStringLiteral("document"), document);

        // The Inspector's pages: the project's list of pages, the snippets, the file browser.
        g.insert(QStringLiteral("tbshtProject"), [](QPainter& p) {
            Page(p, 1, 3, 9, 12);
            Page(p, 6, 1, 9, 12);
            TextLines(p, 8, 5, 3, 5);
        });
        g.insert(QStringLiteral("tbshtSnippets"), [](QPainter& p) {
            Page(p);
            UseBoldFont(p, QStringLiteral("DejaVu Sans Mono"), 7);
            p.setPen(Blue);
            p.drawText(QRectF(3, 4, 10, 10), Qt::AlignCenter, QStringLiteral("<>"));
        });
        g.insert(QStringLiteral("tbshtExplorer"), open);

        // The palette.
        g.insert(QStringLiteral("tbtnBold"), Badge(QStringLiteral("B"), Ink));
        // The flags after the colour are bold, italic and underline, in that order; the badge
        // shows the style its button stands for.
        g.insert(QStringLiteral("tbtnItalics"), Badge(QStringLiteral("I"), Ink, true, true));
        g.insert(QStringLiteral("tbtnUnderline"), Badge(QStringLiteral("U"), Ink, true, false, true));
        g.insert(QStringLiteral("tbtnLeft"), Aligned(Qt::AlignLeft));
        g.insert(QStringLiteral("tbtnCenter"), Aligned(Qt::AlignHCenter));
        g.insert(QStringLiteral("tbtnRightPara"), Aligned(Qt::AlignRight));
        g.insert(QStringLiteral("tbtnParagraph"), Badge(QStringLiteral("\u00B6"), Ink));
        g.insert(QStringLiteral("tbtnShrink"), Badge(QStringLiteral("A-"), Blue));
        g.insert(QStringLiteral("tbtnGrow"), Badge(QStringLiteral("A+"), Blue));
        g.insert(QStringLiteral("tbtnComment"), Badge(QStringLiteral("<!"), Green));
        g.insert(QStringLiteral("tbtnHyperlink"), Badge(QStringLiteral("a"), Blue, true, false, true));
        g.insert(QStringLiteral("tbtnImage"), [](QPainter& p) {
            p.setPen(QPen(PaperEdge, 1));
            p.setBrush(QColor(190, 225, 255));
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            p.setPen(Qt::NoPen);
            p.setBrush(Green);
            QPolygonF hill;
            hill << QPointF(2, 13) << QPointF(7, 6) << QPointF(10, 10) << QPointF(12, 8) << QPointF(14, 13);
            p.drawPolygon(hill);
            p.setBrush(QColor(240, 200, 40));
            p.drawEllipse(QPointF(11.5, 5.5), 1.5, 1.5);
        });
        g.insert(QStringLiteral("tbtnHorizontal"), [](QPainter& p) {
            p.setPen(QPen(Ink, 2));
            p.drawLine(QPointF(1, 8), QPointF(15, 8));
            // These short lines at 3 and 13 lie equally far above and below the rule at 8. They
            // replace the pen, so the rule is drawn first.
            TextLines(p, 3, 3, 1, 10);
            TextLines(p, 3, 13, 1, 10);
        });
        g.insert(QStringLiteral("tbtnJava"), Badge(QStringLiteral("J"), Red));
        g.insert(QStringLiteral("tbtnIFrame"), Badge(QStringLiteral("[ ]"), Blue));
        g.insert(QStringLiteral("tbtnSound"), Badge(QStringLiteral("\u266A"), Blue));
        g.insert(QStringLiteral("tbtnActiveX"), Badge(QStringLiteral("X"), Red));
        // Pairs of object name and badge text, with one colour per group of buttons. The texts go
        // through fromUtf8 because some are symbols: read as Latin-1, a symbol of three bytes
        // would become three wrong characters and also get the smallest letter size.
        const char* formButtons[][2] = {{"tbtnForm", "F"},        {"tbtnButton", "ok"}, {"tbtnSubmit", "\u21B5"},
                                        {"tbtnReset", "R"},       {"tbtnEdit", "ab"},   {"tbtnPassword", "**"},
                                        {"tbtnText", "\u2261"},   {"tbtnComboBox", "\u25BE"},
                                        {"tbtnCheckbox", "\u2713"}, {"tbtnRadiobutton", "\u25C9"}};
        for (const auto& b : formButtons)
            g.insert(QString::fromLatin1(b[0]), Badge(QString::fromUtf8(b[1]), Green));
        const char* scriptButtons[][2] = {{"tbtnNewJavascript", "JS"}, {"tbtnAlert", "!"},   {"tbtnConfirm", "?"},
                                          {"tbtnJSFunction", "f()"},   {"tbtnRoute", "\u21C4"},
                                          {"tbtnNewImage", "img"},     {"tbtnNewDate", "dt"}, {"tbtnDocumentWrite", "dw"},
                                          {"tbtnCode", "{}"}};
        for (const auto& b : scriptButtons)
            g.insert(QString::fromLatin1(b[0]), Badge(QString::fromUtf8(b[1]), QColor(150, 100, 0)));
        const char* tableButtons[][2] = {{"tbtnTable", "tbl"},  {"tbtnTableHeader", "th"}, {"tbtnInsertRow", "tr"},
                                         {"tbtnInsertColumn", "td"}, {"tbtnRowSpan", "rs"}, {"tbtnColSpan", "cs"},
                                         {"tbtnCellpadding", "cp"}, {"tbtnCellSpacing", "csp"}, {"tbtnWidth", "w"}};
        for (const auto& b : tableButtons)
            g.insert(QString::fromLatin1(b[0]), Badge(QString::fromUtf8(b[1]), QColor(120, 60, 160)));
        // The colour also tells equal texts apart: "dt" appears here and among the script buttons.
        const char* listButtons[][2] = {{"tbtnQList", "L"},       {"tbtnUnorderedList", "ul"}, {"tbtnOrderedList", "ol"},
                                        {"tbtnListItem", "li"},   {"tbtnDefList", "dl"},       {"tbtnDefinition", "dd"},
                                        {"tbtnDefTopic", "dt"}};
        for (const auto& b : listButtons)
            g.insert(QString::fromLatin1(b[0]), Badge(QString::fromUtf8(b[1]), QColor(0, 120, 130)));
        return g;
    }();
    return glyphs;
}

}  // namespace

// Only the two document images exist; any other index gives a null icon, which leaves a tab
// without a picture.
QIcon TabImage(int Index)
{
    if (Index == DocumentImageIndex)
        return Draw(Glyphs().value(QStringLiteral("document")));
    if (Index != ChangedDocumentImageIndex)
        return {};
    return Draw([](QPainter& p) {
        // The plain page is painted first with the same painter, so both states of a tab differ
        // only by the pencil. The "document" key must stay in the table: a missing key yields an
        // empty function, and calling that throws.
        Glyphs().value(QStringLiteral("document"))(p);
        // A pencil over the page: the text has been changed.
        p.setPen(QPen(Red.darker(120), 1));
        p.setBrush(Red);
        QPolygonF pencil;
        pencil << QPointF(8, 15) << QPointF(9, 11) << QPointF(15, 5) << QPointF(16, 8) << QPointF(10, 14);
        p.drawPolygon(pencil);
    });
}

QIcon ActionImage(const QString& ObjectName)
{
    const TDraw draw = Glyphs().value(ObjectName);
    // An unknown name yields an empty function, which is tested here because calling it would
    // throw. The caller then gets a null icon, which isNull() can tell from a drawn one.
    return draw ? Draw(draw) : QIcon();
}
