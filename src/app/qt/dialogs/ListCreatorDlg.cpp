/*
 * Gathers a list's kind, marker type and items for BuildListTag. The marker box depends on the
 * kind, so a click on either radio button refills it and goes back to the first marker.
 */
#include "ListCreatorDlg.h"

#include "app/dialogs/TagBuilders.h"
#include "platform/qt/QtText.h"
#include "ui_ListCreatorDlg.h"

QPointer<TListCreatorDlg> ListCreatorDlg;

TListCreatorDlg::TListCreatorDlg(QWidget* Parent) : TTagDialog(Parent), ui(std::make_unique<Ui::TListCreatorDlg>())
{
    ui->setupUi(this);
    // This one keeps the place its form gives it.
    SetupButtons(ui->btnOk, ui->btnCancel, false);
    // Fills the box for an ordered list without touching the radio buttons; BuildTag takes the
    // kind from rbOrdered, so the form has to start with that one checked.
    rbOrderedClick();
    ui->cboListType->setCurrentIndex(0);
    connect(ui->rbOrdered, &QRadioButton::clicked, this, [this] { Guard([this] { rbOrderedClick(); }); });
    connect(ui->rbUnordered, &QRadioButton::clicked, this, [this] { Guard([this] { rbUnorderedClick(); }); });
}

TListCreatorDlg::~TListCreatorDlg() = default;

void TListCreatorDlg::FillMarkerTypes(bool Ordered)
{
    ui->cboListType->clear();
    for (const std::string& marker : ListMarkerTypes(Ordered))
        ui->cboListType->addItem(ToQString(marker));
    ui->cboListType->setCurrentIndex(0);
}

void TListCreatorDlg::rbOrderedClick() { FillMarkerTypes(true); }

void TListCreatorDlg::rbUnorderedClick() { FillMarkerTypes(false); }

std::string TListCreatorDlg::BuildTag() const
{
    return BuildListTag({ui->rbOrdered->isChecked(), FieldText(ui->cboListType), MemoLines(ui->mmoListItems)});
}
