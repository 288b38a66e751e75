/*
 * Edits the caption, code and icon entry of one palette item, with a live preview of the icon. The
 * caller fills the fields with SetComponent, runs the dialog and reads them with GetComponent. The
 * icon box is the single source for the preview: typing, filling and picking all change its text,
 * and that change leads to DrawIcon.
 */
#include "SnippletDlg.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <exception>

#include "PickIconDlg.h"
#include "app/ProgramStart.h"
#include "app/qt/PaletteImages.h"
#include "app/qt/ShowErrors.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/IconSource.h"
#include "platform/qt/QtText.h"
#include "ui_SnippletDlg.h"

TSnippletDlg::TSnippletDlg(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TSnippletDlg>())
{
    ui->setupUi(this);
    setFixedSize(size());
    connect(ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnLoadIcon, &QPushButton::clicked, this, [this] { Guard([&] { btnLoadIconClick(); }); });
    // textChanged reports typed text and setText alike, so code that sets the box needs no redraw
    // of its own when the text differs.
    connect(ui->edtIcon, &QLineEdit::textChanged, this, [this] { Guard([&] { edtIconChange(); }); });
    // Nothing has changed the box since the connection was made, so the first preview is drawn
    // here.
    DrawIcon();
}

TSnippletDlg::~TSnippletDlg() = default;

void TSnippletDlg::Guard(const std::function<void()>& Handler)
{
    RunShowingErrors(Handler);
}

void TSnippletDlg::showEvent(QShowEvent* E)
{
    QDialog::showEvent(E);
    // Only the dialog's own showing centres it and sets the focus; a restore by the window system
    // leaves both alone.
    if (E->spontaneous())
        return;
    // Centred on the screen, the caption box first.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ui->edtTitle->setFocus();
}

void TSnippletDlg::SetComponent(const std::string& Caption, const std::string& Code, const std::string& IconSpec)
{
    ui->edtTitle->setText(ToQString(Caption));
    ui->edtCode->setText(ToQString(Code));
    ui->edtIcon->setText(ToQString(IconSpec));
    // Also when the icon box held this entry already.
    DrawIcon();
}

// Gives the fields as they stand, whatever button ended the dialog, so the caller has to check for
// OK before using them.
void TSnippletDlg::GetComponent(std::string& Caption, std::string& Code, std::string& IconSpec) const
{
    Caption = FromQString(ui->edtTitle->text());
    Code = FromQString(ui->edtCode->text());
    IconSpec = FromQString(ui->edtIcon->text());
}

void TSnippletDlg::DrawIcon()
{
    QPixmap square(LargeIconSize, LargeIconSize);
    // Filled first because a new pixmap's contents are undefined, and because this is all that
    // shows when the entry yields no picture.
    square.fill(palette().color(QPalette::Button));
    if (const std::optional<QImage> icon = IconSpecPicture(FromQString(ui->edtIcon->text()))) {
        // The painter lives only in this block, so it has finished with the pixmap before the
        // label receives it.
        QPainter p(&square);
        p.drawImage(0, 0, *icon);
    }
    ui->pbxIcon->setPixmap(square);
}

void TSnippletDlg::edtIconChange() { DrawIcon(); }

void TSnippletDlg::btnLoadIconClick()
{
    TPickIconDlg& picker = TPickIconDlg::Instance();
    // Must come before exec on each use: the shared picker still holds the file and result of its
    // last one.
    picker.PrepareIcons(FromQString(ui->edtIcon->text()));
    // The picker outlives this window, so it is not its child; it still stands in front of it.
    picker.winId();
    if (QWindow* handle = picker.windowHandle())
        handle->setTransientParent(window()->windowHandle());
    picker.exec();
    // An empty result means the picker was closed without a choice, and the present entry stays.
    // Otherwise setting the text redraws the preview.
    if (!picker.IconSpec.empty())
        ui->edtIcon->setText(ToQString(picker.IconSpec));
}
