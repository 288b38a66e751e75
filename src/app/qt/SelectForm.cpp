#include "SelectForm.h"

#include <QPalette>

#include "shellviews/SystemTreeView.h"
#include "ui_SelectForm.h"

TfrmSelect* frmSelect = nullptr;

TfrmSelect::TfrmSelect(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TfrmSelect>())
{
    ui->setupUi(this);
    TpyxSystemTreeView* tree = ui->stvFolders;
    tree->SetRootFolder(rfFileSystem);
    tree->setIndentation(19);
    // The selection stays visible while the buttons have the focus.
    QPalette palette = tree->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    tree->setPalette(palette);
    tree->OnChange = [this](QTreeWidgetItem* Node) { stvFoldersChange(Node); };
}

TfrmSelect::~TfrmSelect()
{
    if (frmSelect == this)
        frmSelect = nullptr;
}

TfrmSelect* TfrmSelect::Instance(QWidget* Parent)
{
    if (!frmSelect)
        frmSelect = new TfrmSelect(Parent);
    return frmSelect;
}

TpyxSystemTreeView* TfrmSelect::stvFolders() const { return ui->stvFolders; }

QPushButton* TfrmSelect::btnOK() const { return ui->btnOK; }

void TfrmSelect::stvFoldersChange(QTreeWidgetItem* Node)
{
    // Only a node with a path is a folder its users can read: Computer is not one.
    ui->btnOK->setEnabled(Node && !ui->stvFolders->NodePath(Node).empty());
}
