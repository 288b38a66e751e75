/*
 * Asks the user through modal Qt dialogs and brings the answers back in the program's own types.
 * The methods convert their text and file names to QString, run a dialog until it closes and
 * convert the result back; where the return type is optional, nullopt means the user backed out.
 * OpenFile and SaveFile share Prepare, which gets its filters from QtFilter. Nothing is kept from
 * one call to the next.
 */
#include "QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

#include "QtText.h"

namespace {
// Null when no window of the program is active; a dialog then opens without a parent.
QWidget* Parent() { return QApplication::activeWindow(); }

// A shown window of ours that keeps above all others (the splash at start).
bool AWindowStaysOnTop()
{
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint))
            return true;
    return false;
}
}  // namespace

// Flags holds two fields: bits 4 to 7 pick the icon and bits 0 to 3 the buttons, and higher bits
// are ignored. An unknown icon value shows none, and an unknown button value gives a single OK.
int QtDialogs::MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags)
{
    QMessageBox box(Parent());
    // A question asked while the splash is up would open under it, hidden from the user who has
    // to answer it.
    if (AWindowStaysOnTop())
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setWindowTitle(ToQString(Caption.empty() ? std::string("Orvane") : Caption));
    box.setText(ToQString(Text));
    switch (Flags & 0xF0) {
    case MB_ICONHAND:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONASTERISK:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    switch (Flags & 0xF) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        // Any other result is answered by the button set: IDNO for Yes/No, IDOK for a lone OK,
        // IDCANCEL for the rest. So IDYES comes from the Yes button alone.
        return (Flags & 0xF) == MB_YESNO ? IDNO : ((Flags & 0xF) == MB_OK ? IDOK : IDCANCEL);
    case QMessageBox::Ok:
        return IDOK;
    }
}

std::optional<std::string> QtDialogs::InputBox(const std::string& Caption, const std::string& Prompt,
                                               const std::string& Default)
{
    bool ok = false;
    const QString text = QInputDialog::getText(Parent(), ToQString(Caption), ToQString(Prompt), QLineEdit::Normal,
                                               ToQString(Default), &ok);
    // Only ok tells a cancelled box from an empty text that was accepted; the latter is returned
    // as an empty string.
    if (!ok)
        return std::nullopt;
    return FromQString(text);
}

// The type is dropped, since Qt has a single beep.
void QtDialogs::Beep(unsigned) { QApplication::beep(); }

QString QtDialogs::QtFilter(const std::string& Filter, int Index, QString* Selected)
{
    const QStringList parts = ToQString(Filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts[i + 1];
        masks.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + masks + QLatin1Char(')');
    }
    if (Selected && Index >= 1 && Index <= filters.size())
        *Selected = filters[Index - 1];
    return filters.join(QStringLiteral(";;"));
}

namespace {
// Applies what opening and saving have in common; empty fields of Spec leave Qt's defaults. The
// filters are set before one is selected, because the selection has to match an entry of the list.
void Prepare(QFileDialog& dialog, const TFileDialogSpec& Spec)
{
    QString selected;
    dialog.setNameFilter(QtDialogs::QtFilter(Spec.Filter, Spec.FilterIndex, &selected));
    if (!selected.isEmpty())
        dialog.selectNameFilter(selected);
    if (!Spec.Title.empty())
        dialog.setWindowTitle(ToQString(Spec.Title));
    // Qt's suffix is written without the dot, so ".txt" and "txt" both give "txt". The test for
    // empty also guards the look at the first character.
    if (!Spec.DefaultExt.empty())
        dialog.setDefaultSuffix(ToQString(Spec.DefaultExt[0] == '.' ? Spec.DefaultExt.substr(1) : Spec.DefaultExt));
    if (!Spec.InitialDir.empty())
        dialog.setDirectory(FileNameToQString(Spec.InitialDir));
    // This follows setDirectory so that a bare name is taken to be in the initial folder.
    if (!Spec.FileName.empty())
        dialog.selectFile(FileNameToQString(Spec.FileName));
    // Qt asks before overwriting unless told not to.
    if (!Spec.OverwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
}
}  // namespace

std::optional<std::vector<std::string>> QtDialogs::OpenFile(const TFileDialogSpec& Spec)
{
    QFileDialog dialog(Parent());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Choosing several files is possible only among existing ones, so AllowMultiSelect overrides a
    // false FileMustExist.
    dialog.setFileMode(Spec.AllowMultiSelect ? QFileDialog::ExistingFiles
                                             : (Spec.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    Prepare(dialog, Spec);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    std::vector<std::string> names;
    for (const QString& name : dialog.selectedFiles())
        names.push_back(FileNameFromQString(name));
    // Callers can rely on a returned list having at least one name.
    if (names.empty())
        return std::nullopt;
    return names;
}

std::optional<std::string> QtDialogs::SaveFile(const TFileDialogSpec& Spec)
{
    QFileDialog dialog(Parent());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    Prepare(dialog, Spec);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileNameFromQString(dialog.selectedFiles().front());
}

std::optional<std::string> QtDialogs::SelectFolder(const std::string& Title, const std::string& Initial)
{
    const QString folder =
        QFileDialog::getExistingDirectory(Parent(), ToQString(Title), FileNameToQString(Initial));
    // Qt reports a cancelled folder dialog as an empty string.
    if (folder.isEmpty())
        return std::nullopt;
    return FileNameFromQString(folder);
}

std::optional<TColor> QtDialogs::ChooseColor(TColor Initial)
{
    // A colour keeps red in its low byte, then green, then blue: 0xFF8040 is red 64, green 128,
    // blue 255. The return value is packed in the same order, with the top byte zero.
    const int32_t rgb = ColorToRGB(Initial);
    const QColor chosen = QColorDialog::getColor(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF), Parent());
    if (!chosen.isValid())
        return std::nullopt;
    return static_cast<TColor>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
}

std::optional<TFont> QtDialogs::ChooseFont(const TFont& Initial, bool FixedPitchOnly)
{
    QFont initial(ToQString(Initial.Name()));
    // Qt accepts only point sizes above zero, so any other size opens the dialog at 10.
    initial.setPointSize(Initial.Size() > 0 ? Initial.Size() : 10);
    initial.setBold(Initial.Style() & fsBold);
    initial.setItalic(Initial.Style() & fsItalic);
    initial.setUnderline(Initial.Style() & fsUnderline);
    initial.setStrikeOut(Initial.Style() & fsStrikeOut);
    // The dialog lists the faces that are installed; a name the desktop knows only as another
    // face's alias ("Courier New" for a metric twin) is not among them, and the dialog would open
    // on the first face and style of its list. It opens on the face and style that are drawn.
    const QFontInfo drawn(initial);
    initial.setFamily(drawn.family());
    initial.setStyleName(drawn.styleName());
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, Parent(), QString(),
                                              FixedPitchOnly ? QFontDialog::MonospacedFonts
                                                             : QFontDialog::FontDialogOptions());
    if (!ok)
        return std::nullopt;
    // Nothing chosen: the font stays as it was given, under its own name.
    if (chosen.family() == initial.family() && chosen.pointSize() == initial.pointSize() &&
        chosen.bold() == initial.bold() && chosen.italic() == initial.italic() &&
        chosen.underline() == initial.underline() && chosen.strikeOut() == initial.strikeOut())
        return Initial;
    // Only name, size and style are replaced in the copy. If Initial had size 0 and the user just
    // adds bold, the size becomes the 10 the dialog opened with; had nothing been changed, the
    // return above would have kept 0.
    TFont font(Initial);
    font.SetName(FromQString(chosen.family()));
    // Qt gives -1 for a font measured in pixels; the old size stays then.
    if (chosen.pointSize() > 0)
        font.SetSize(chosen.pointSize());
    // The style is built from nothing rather than added to the old one, so that an attribute
    // switched off in the dialog is dropped.
    font.SetStyle((chosen.bold() ? fsBold : 0) | (chosen.italic() ? fsItalic : 0) |
                  (chosen.underline() ? fsUnderline : 0) | (chosen.strikeOut() ? fsStrikeOut : 0));
    return font;
}
