/*
 * Edits a table's cells, caption, width and border for BuildTableTag. FCells holds the texts and
 * the size, and the grid only displays them: a cell edit is copied into FCells through
 * itemChanged, while the row and column buttons change FCells first and then call ShowCells.
 * BuildTag therefore takes the cells from FCells and not from the grid.
 */
#include "TableInfoDlg.h"

#include <QHeaderView>
#include <QSignalBlocker>

#include "app/dialogs/TagBuilders.h"
#include "platform/qt/QtText.h"
#include "ui_TableInfoDlg.h"

QPointer<TTableInfoDlg> TableInfoDlg;

TTableInfoDlg::TTableInfoDlg(QWidget* Parent) : TTagDialog(Parent), ui(std::make_unique<Ui::TTableInfoDlg>())
{
    ui->setupUi(this);
    SetupButtons(ui->btnOk, ui->btnCancel);
    // No fixed rows or columns.
    ui->sgTable->horizontalHeader()->hide();
    ui->sgTable->verticalHeader()->hide();
    ShowCells();
    ui->sgTable->setCurrentCell(0, 0);
    // Connected after the first ShowCells, so only later edits are copied. FCells takes the column
    // before the row, the reverse of the grid's order.
    connect(ui->sgTable, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* Item) { FCells.SetCell(Item->column(), Item->row(), FromQString(Item->text())); });
    Bind(ui->btnAddRow, [this] { btnAddRowClick(); });
    Bind(ui->btnDelRow, [this] { btnDelRowClick(); });
    Bind(ui->btnAddCol, [this] { btnAddColClick(); });
    Bind(ui->btnDelCol, [this] { btnDelColClick(); });
}

TTableInfoDlg::~TTableInfoDlg() = default;

void TTableInfoDlg::ShowCells()
{
    QTableWidget* grid = ui->sgTable;
    // Setting items would raise itemChanged and write each text straight back into FCells.
    const QSignalBlocker blocker(grid);
    // The grid deletes the items of the rows and columns it drops; the cells keep their text.
    grid->setRowCount(FCells.RowCount());
    grid->setColumnCount(FCells.ColCount());
    // Only cells without an item are filled. When a grid of 3 rows grows to 4, row 3 gets new
    // items from FCells and rows 0 to 2 keep theirs.
    for (int row = 0; row < FCells.RowCount(); ++row)
        for (int col = 0; col < FCells.ColCount(); ++col)
            if (!grid->item(row, col))
                grid->setItem(row, col, new QTableWidgetItem(ToQString(FCells.Cell(col, row))));
}

void TTableInfoDlg::btnAddRowClick()
{
    FCells.AddRow();
    ShowCells();
}

void TTableInfoDlg::btnDelRowClick()
{
    // A false result means no row was taken away, so the grid already matches.
    if (FCells.DelRow())
        ShowCells();
}

void TTableInfoDlg::btnAddColClick()
{
    FCells.AddCol();
    ShowCells();
}

void TTableInfoDlg::btnDelColClick()
{
    if (FCells.DelCol())
        ShowCells();
}

std::string TTableInfoDlg::BuildTag() const
{
    return BuildTableTag({FieldText(ui->edtCaption), ui->sedtWidth->value(), ui->sedtBorder->value(),
                          ui->cbxCenter->isChecked(), FCells.Rows()});
}
