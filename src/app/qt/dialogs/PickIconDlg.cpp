/*
 * Lists the icons of a file and returns the chosen one through IconSpec. A caller gets the shared
 * picker from Instance, calls PrepareIcons, runs the dialog and then reads IconSpec, which stays
 * empty unless "Use" was pressed with an icon selected. FFileName and the list belong together:
 * the result joins that name with the number shown under the icon, so both must come from the same
 * file.
 */
#include "PickIconDlg.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <exception>

#include "app/ProgramStart.h"
#include "app/UserPalette.h"
#include "app/qt/MainForm.h"
#include "app/qt/PaletteImages.h"
#include "app/qt/ShowErrors.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/IconSource.h"
#include "platform/ScreenCursor.h"
#include "platform/qt/QtText.h"
#include "ui_PickIconDlg.h"

// A plain pointer does not clear itself, so the destructor does it.
TPickIconDlg* PickIconDlg = nullptr;

TPickIconDlg::TPickIconDlg(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TPickIconDlg>())
{
    ui->setupUi(this);
    setFixedSize(size());
    ui->sbtnOpen->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    // The file box is not for typing: it shows the button face.
    QPalette boxPalette = ui->edtFileName->palette();
    boxPalette.setColor(QPalette::Base, boxPalette.color(QPalette::Button));
    ui->edtFileName->setPalette(boxPalette);
    connect(ui->sbtnOpen, &QToolButton::clicked, this, [this] { Guard([&] { sbtnOpenClick(); }); });
    connect(ui->lvIcons, &QListWidget::itemSelectionChanged, this, [this] { Guard([&] { lvIconsChange(); }); });
    connect(ui->btnUse, &QPushButton::clicked, this, [this] { Guard([&] { btnUseClick(); }); });
    connect(ui->btnClose, &QPushButton::clicked, this, [this] { Guard([&] { btnCloseClick(); }); });
    FormCreate();
}

TPickIconDlg::~TPickIconDlg()
{
    // Lets Instance make a new picker after this one is gone, instead of handing out a dangling
    // pointer. A picker other than the shared one leaves the pointer alone.
    if (PickIconDlg == this)
        PickIconDlg = nullptr;
}

TPickIconDlg& TPickIconDlg::Instance()
{
    if (!PickIconDlg) {
        // Kept with the main window; without one, until the program ends.
        PickIconDlg = new TPickIconDlg(frmEditor);
        // With no parent to delete it, the picker is tied to the application's end instead.
        if (!frmEditor)
            connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, PickIconDlg, &QObject::deleteLater);
    }
    return *PickIconDlg;
}

void TPickIconDlg::Guard(const std::function<void()>& Handler)
{
    RunShowingErrors(Handler);
}

void TPickIconDlg::showEvent(QShowEvent* E)
{
    QDialog::showEvent(E);
    // Spontaneous events come from the window system, such as a restore after minimising; they
    // must not pull back a window the user has moved.
    if (E->spontaneous())
        return;
    // Subtracting half the dialog's size turns the screen's centre into a top left corner: an area
    // of 1920 by 1040 at the origin and a dialog of 400 by 300 give 959 - 199 = 760 and 519 - 149
    // = 370.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TPickIconDlg::FormCreate() { IconSpec.clear(); }

void TPickIconDlg::ShowFileName(const std::string& FileName)
{
    FFileName = FileName;
    ui->edtFileName->setText(FileNameToQString(FileName));
}

void TPickIconDlg::PrepareIcons(const std::string& Spec)
{
    // Drops the result of the previous use, as the same picker serves again; otherwise closing it
    // would look like a choice.
    IconSpec.clear();
    // Only the file part of the entry is used; its icon number does not preselect anything.
    ShowFileName(ParseIconSpec(Spec).FileName);
    const THourGlass busy;
    LoadIcons(FFileName);
    // Called outright, so that "Use" is disabled even if no selection change was signalled.
    lvIconsChange();
}

// Does not set FFileName. The callers here do so first through ShowFileName, because btnUseClick
// builds the entry from that name.
void TPickIconDlg::LoadIcons(const std::string& FileName)
{
    // Cleared before the file is checked, so a missing file leaves an empty list and not the icons
    // of the last one.
    ui->lvIcons->clear();
    if (!FileExists(FileName))
        return;
    IIconSource& icons = IconSource();
    const int count = icons.IconCount(FileName);
    for (int i = 0; i < count; ++i) {
        const QImage picture = PaletteButtonImage(icons.ExtractIcon(FileName, i));
        // The item's text is the icon's index, and btnUseClick reads it back as the number in the
        // entry. Giving the list as parent also adds the item to it.
        auto* item = new QListWidgetItem(QString::number(i), ui->lvIcons);
        item->setIcon(QIcon(QPixmap::fromImage(picture)));
    }
}

void TPickIconDlg::sbtnOpenClick()
{
    TFileDialogSpec spec;
    spec.Filter = OpenIconDlgFilter;
    spec.FileName = FFileName;
    spec.InitialDir = ExtractFilePath(FFileName);
    const std::optional<std::vector<std::string>> chosen = Dialogs().OpenFile(spec);
    // Cancelling keeps the present file and its icons.
    if (!chosen || chosen->empty())
        return;
    ShowFileName(chosen->front());
    {
        const THourGlass busy;
        LoadIcons(FFileName);
    }
    lvIconsChange();
}

void TPickIconDlg::lvIconsChange() { ui->btnUse->setEnabled(!ui->lvIcons->selectedItems().isEmpty()); }

void TPickIconDlg::btnUseClick()
{
    const QList<QListWidgetItem*> selected = ui->lvIcons->selectedItems();
    if (selected.isEmpty())
        return;
    // The file app.dll with icon 3 selected gives "app.dll,3".
    IconSpec = FFileName + "," + FromQString(selected.front()->text());
    accept();
}

// IconSpec is still empty from PrepareIcons here, which tells the caller that nothing was chosen.
void TPickIconDlg::btnCloseClick() { reject(); }
