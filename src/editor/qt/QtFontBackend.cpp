/*
 * Turns the editor's font descriptions into Qt fonts and hands them out as numbered,
 * reference-counted handles. Install creates the single shared backend, registers it with
 * SetFontBackend and fills the system colour table; a post routine deletes it with the application
 * object. Measuring and handle creation both go through ToQFont, so sizes and drawing come from
 * the same settings. Two maps, key to handle and handle to entry, have to change together, and
 * DrawFont fills an entry's drawing data when it is first asked for.
 */
#include "QtFontBackend.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cstdlib>

#include "platform/qt/QtText.h"
#include "platform/CodePage.h"

namespace {

// Owned by this file once Install has set it; null before that and after the backend is destroyed.
QtFontBackend* gInstalled = nullptr;

// Runs while the application object is being destroyed, before the font system goes: fonts must
// not outlive it.
void UninstallAtExit()
{
    // The pointer is cleared before the delete, so the destructor finds nothing left to undo, and
    // the editor is detached before the object goes. With no backend left, the delete of null does
    // nothing.
    QtFontBackend* backend = gInstalled;
    gInstalled = nullptr;
    SetFontBackend(nullptr);
    delete backend;
}

// Red goes in the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
int32_t ToRGB(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

}  // namespace

QtFontBackend::QtFontBackend() = default;

// Covers a backend deleted by other means than the exit routine: without this, Installed and the
// editor would keep a dangling pointer. A backend that is not the installed one leaves both alone.
QtFontBackend::~QtFontBackend()
{
    if (gInstalled == this) {
        gInstalled = nullptr;
        SetFontBackend(nullptr);
    }
}

QtFontBackend& QtFontBackend::Install()
{
    if (!gInstalled) {
        gInstalled = new QtFontBackend;
        SetFontBackend(gInstalled);
        LoadSystemColors();
        qAddPostRoutine(UninstallAtExit);
    } else if (&FontBackend() != gInstalled) {
        SetFontBackend(gInstalled);  // someone put another backend in between
    }
    return *gInstalled;
}

QtFontBackend* QtFontBackend::Installed() { return gInstalled; }

void QtFontBackend::LoadSystemColors()
{
    // A palette needs a GUI application; under a plain QCoreApplication, or none, the colour table
    // stays as it was.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const QPalette p = QGuiApplication::palette();
    // The low byte of a system colour constant is its index in the table.
    const auto set = [](TColor Color, const QColor& Value) { SetSystemColor(Color & 0xFF, ToRGB(Value)); };
    set(clScrollBar, p.color(QPalette::Button));
    set(clBackground, p.color(QPalette::Dark));
    set(clActiveCaption, p.color(QPalette::Active, QPalette::Highlight));
    set(clInactiveCaption, p.color(QPalette::Inactive, QPalette::Highlight));
    set(clMenu, p.color(QPalette::Window));
    set(clWindow, p.color(QPalette::Base));
    set(clWindowFrame, p.color(QPalette::Shadow));
    set(clMenuText, p.color(QPalette::WindowText));
    set(clWindowText, p.color(QPalette::Text));
    set(clCaptionText, p.color(QPalette::Active, QPalette::HighlightedText));
    set(clActiveBorder, p.color(QPalette::Window));
    set(clInactiveBorder, p.color(QPalette::Window));
    set(clAppWorkSpace, p.color(QPalette::Dark));
    set(clHighlight, p.color(QPalette::Active, QPalette::Highlight));
    set(clHighlightText, p.color(QPalette::Active, QPalette::HighlightedText));
    set(clBtnFace, p.color(QPalette::Button));
    set(clBtnShadow, p.color(QPalette::Dark));
    set(clGrayText, p.color(QPalette::Disabled, QPalette::Text));
    set(clBtnText, p.color(QPalette::ButtonText));
    set(clInactiveCaptionText, p.color(QPalette::Inactive, QPalette::HighlightedText));
    set(clBtnHighlight, p.color(QPalette::Light));
    set(cl3DDkShadow, p.color(QPalette::Shadow));
    set(cl3DLight, p.color(QPalette::Midlight));
    set(clInfoText, p.color(QPalette::ToolTipText));
    set(clInfoBk, p.color(QPalette::ToolTipBase));
}

QFont QtFontBackend::ToQFont(const TFont& Font, TFontStyles Style)
{
    QFont f(ToQString(Font.Name()));
    if (Font.Pitch() == TFontPitch::fpFixed) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter);
    }
    // A negative height is the character height (the em size) in pixels, a positive one the
    // whole cell; 0 asks for the usual size.
    const int height = Font.Height();
    f.setPixelSize(height < 0 ? -height : height > 0 ? height : 13);
    // Pixel size sets the em, not the cell, so a cell height is reached by measuring once and
    // scaling. For height 16 with a measured cell of 19, the size becomes 16 * 16 / 19 = 13; the
    // division rounds down, and the result is kept at 1 or more.
    if (height > 0) {
        const int cell = QFontMetrics(f).height();
        if (cell > 0 && cell != height)
            f.setPixelSize(std::max(1, height * height / cell));
    }
    f.setBold((Style & fsBold) != 0);
    f.setItalic((Style & fsItalic) != 0);
    f.setUnderline((Style & fsUnderline) != 0);
    f.setStrikeOut((Style & fsStrikeOut) != 0);
    f.setKerning(false);
    return f;
}

TTextMetrics QtFontBackend::GetTextMetrics(const TFont& Font, TFontStyles Style)
{
    const QFont f = ToQFont(Font, Style);
    const QFontMetrics fm(f);
    TTextMetrics m;
    m.Height = fm.height();
    // A fixed-pitch face reports one width for everything, as the editor's fixed-pitch test
    // expects; a proportional face its true average and widest character.
    if (QFontInfo(f).fixedPitch()) {
        m.AveCharWidth = fm.horizontalAdvance(QLatin1Char('M'));
        m.MaxCharWidth = m.AveCharWidth;
    } else {
        m.AveCharWidth = fm.averageCharWidth();
        m.MaxCharWidth = fm.maxWidth();
    }
    m.Overhang = 0;  // scalable fonts draw their styles within their advance
    m.CharSet = Font.Charset();
    return m;
}

// Codes below 256 are code page bytes and are converted first; higher ones are taken as UTF-16
// units. B is what remains of the advance, so A + B + C always equals it: advance 8 with bearings
// 1 and 1 gives B = 6. A negative bearing makes B wider than the advance.
bool QtFontBackend::GetCharABCWidths(const TFont& Font, TFontStyles Style, unsigned Code, int& A, int& B, int& C)
{
    const QFontMetrics fm(ToQFont(Font, Style));
    const QChar ch = Code < 256 ? QChar(ByteToUnicode(static_cast<unsigned char>(Code))) : QChar(static_cast<char16_t>(Code));
    const int advance = fm.horizontalAdvance(ch);
    A = fm.leftBearing(ch);
    C = fm.rightBearing(ch);
    B = advance - A - C;
    return true;
}

QtFontBackend::TKey QtFontBackend::MakeKey(const TFont& Font, TFontStyles Style)
{
    // Only the four style bits count, so stray higher bits do not split equal fonts into separate
    // handles.
    return {Font.Name(), Font.Height(), static_cast<int>(Font.Pitch()), Font.Charset(), Style & 15};
}

TFontHandle QtFontBackend::CreateFont(const TFont& Font, TFontStyles Style)
{
    const TKey key = MakeKey(Font, Style);
    auto found = FByKey.find(key);
    if (found != FByKey.end()) {
        ++FByHandle.at(found->second).RefCount;
        return found->second;
    }
    // Numbers start at 1 and are not given out again after a deletion, so a stale handle is not
    // found instead of naming another font.
    const TFontHandle handle = ++FLastHandle;
    TEntry& e = FByHandle[handle];
    e.Key = key;
    e.Font = ToQFont(Font, Style);
    e.RefCount = 1;
    FByKey.emplace(key, handle);
    return handle;
}

void QtFontBackend::DeleteFont(TFontHandle Font)
{
    auto found = FByHandle.find(Font);
    if (found == FByHandle.end())
        return;
    // Each CreateFont needs its own DeleteFont; the font goes with the last one.
    if (--found->second.RefCount > 0)
        return;
    // The key is read from the entry, so the entry has to be erased second.
    FByKey.erase(found->second.Key);
    FByHandle.erase(found);
}

const QtFontBackend::TDrawFont* QtFontBackend::DrawFont(TFontHandle Font)
{
    auto found = FByHandle.find(Font);
    if (found == FByHandle.end())
        return nullptr;
    TEntry& e = found->second;
    if (!e.Draw) {
        auto d = std::make_unique<TDrawFont>();
        d->Font = e.Font;
        d->Raw = QRawFont::fromFont(e.Font);
        const QFontMetrics fm(e.Font);
        d->Ascent = fm.ascent();
        // At least one pixel thick, and it also limits the underline: with descent 4, thickness 1
        // and an underline position of 5, the top becomes min(5, 3) = 3.
        d->LineWidth = std::max(1, fm.lineWidth());
        // The underline stays inside the character cell, which ends with the font's descent.
        d->UnderlineTop = std::min(std::max(1, fm.underlinePos()), std::max(0, fm.descent() - d->LineWidth));
        // Qt counts this position upwards from the baseline, hence the minus sign.
        d->StrikeOutTop = -std::max(1, fm.strikeOutPos());
        QString all;
        all.resize(256);
        for (int i = 0; i < 256; ++i)
            all[i] = QChar(ByteToUnicode(static_cast<unsigned char>(i)));
        // Passes the room in the glyph array and receives the number written. Every byte maps to
        // one UTF-16 unit, so glyph i belongs to byte i.
        int count = 256;
        d->Raw.glyphIndexesForChars(all.constData(), 256, d->Glyphs.data(), &count);
        for (int i = 0; i < 256; ++i)
            d->Advances[static_cast<size_t>(i)] = fm.horizontalAdvance(all.at(i));
        // A canvas shows a NUL as a box of its own; in the font's own widths it is as wide as a
        // blank, where the font may give it no width at all.
        d->Advances[0] = fm.horizontalAdvance(QLatin1Char(' '));
        e.Draw = std::move(d);
    }
    // Stays valid until the handle's last DeleteFont, since map entries do not move when others
    // come or go.
    return e.Draw.get();
}
