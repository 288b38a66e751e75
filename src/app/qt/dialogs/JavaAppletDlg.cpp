/*
 * Edits an applet's fields and a two-column grid of parameters, and turns them into a tag with
 * BuildAppletTag. The grid itself holds the parameters: the row buttons change it in place and
 * BuildTag reads it from top to bottom, so row order is parameter order. Each row button first
 * commits the cell being typed in, then runs its handler; a handler called without that step would
 * work on the cell's old text.
 */
#include "JavaAppletDlg.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <algorithm>

#include "app/dialogs/TagBuilders.h"
#include "platform/Dialogs.h"
#include "platform/qt/QtText.h"
#include "ui_JavaAppletDlg.h"

QPointer<TJavaAppletDlg> JavaAppletDlg;

namespace {

constexpr const char* SDeleteLastRow = "This will delete the last row, continue?";

}  // namespace

TJavaAppletDlg::TJavaAppletDlg(QWidget* Parent) : TTagDialog(Parent), ui(std::make_unique<Ui::TJavaAppletDlg>())
{
    ui->setupUi(this);
    SetupButtons(ui->btnOk, ui->btnCancel);
    SetUnbounded(ui->sedtWidth);
    SetUnbounded(ui->sedtHeight);
    QTableWidget* grid = ui->sgProperties;
    grid->setHorizontalHeaderLabels({QStringLiteral("Param Name"), QStringLiteral("Value")});
    grid->horizontalHeader()->setDefaultSectionSize(129);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->verticalHeader()->hide();
    SetCell(0, 0, "");
    SetCell(0, 1, "");
    grid->setCurrentCell(0, 0);
    // The flat buttons take no focus, so a cell being typed in keeps its editor open when one is
    // clicked: what was typed goes into the cell before the rows change.
    Bind(ui->SpeedButton1, [this] { CommitCellEdit(); SpeedButton1Click(); });
    Bind(ui->SpeedButton2, [this] { CommitCellEdit(); SpeedButton2Click(); });
    Bind(ui->SpeedButton3, [this] { CommitCellEdit(); SpeedButton3Click(); });
    Bind(ui->SpeedButton4, [this] { CommitCellEdit(); SpeedButton4Click(); });
}

TJavaAppletDlg::~TJavaAppletDlg() = default;

std::string TJavaAppletDlg::Cell(int Row, int Column) const
{
    const QTableWidgetItem* item = ui->sgProperties->item(Row, Column);
    // A cell can have no item at all; it reads as empty text.
    return item ? FromQString(item->text()) : std::string();
}

// Reuses the cell's item when there is one, and otherwise makes one, which the grid then owns.
void TJavaAppletDlg::SetCell(int Row, int Column, const std::string& Text)
{
    if (QTableWidgetItem* item = ui->sgProperties->item(Row, Column))
        item->setText(ToQString(Text));
    else
        ui->sgProperties->setItem(Row, Column, new QTableWidgetItem(ToQString(Text)));
}

void TJavaAppletDlg::CommitCellEdit()
{
    QTableWidget* grid = ui->sgProperties;
    const QModelIndex index = grid->currentIndex();
    // For a cell being edited, indexWidget gives the open editor; null means nothing is being
    // typed and there is nothing to commit.
    QWidget* editor = index.isValid() ? grid->indexWidget(index) : nullptr;
    if (!editor)
        return;
    // Closed as well: left open, it would write its text into its cell again when the current
    // cell moves, over the rows just moved.
    QAbstractItemDelegate* delegate = grid->itemDelegateForIndex(index);
    // Commit comes before close: closing discards the editor, and the typed text with it.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TJavaAppletDlg::SwapRows(int A, int B)
{
    for (int column = 0; column < 2; ++column) {
        // The text of A is kept aside because the next line overwrites it. Only texts move; the
        // items stay in their cells.
        const std::string text = Cell(A, column);
        SetCell(A, column, Cell(B, column));
        SetCell(B, column, text);
    }
}

void TJavaAppletDlg::SpeedButton1Click()
{
    QTableWidget* grid = ui->sgProperties;
    // The old count is the index of the new row: with 3 rows, numbered 0 to 2, the added one is
    // row 3.
    const int row = grid->rowCount();
    grid->setRowCount(row + 1);
    SetCell(row, 0, "");
    SetCell(row, 1, "");
    // currentColumn is -1 when no cell is current, so the first column is used then; otherwise the
    // column is kept.
    grid->setCurrentCell(row, std::max(grid->currentColumn(), 0));
}

void TJavaAppletDlg::SpeedButton2Click()
{
    if (BeepAndAsk(SDeleteLastRow, "Confirm", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    QTableWidget* grid = ui->sgProperties;
    const int last = grid->rowCount() - 1;
    if (last < 0)
        return;
    // Emptied before the count is looked at, because a sole row is not removed and this is all
    // that happens to it.
    SetCell(last, 0, "");
    SetCell(last, 1, "");
    // The grid always keeps a row to type a parameter into.
    if (last == 0)
        return;
    // The current cell steps up before its row goes, so it stays in the same column of a row that
    // remains.
    if (grid->currentRow() == last)
        grid->setCurrentCell(last - 1, std::max(grid->currentColumn(), 0));
    // The index of the last row is also the new count: with 3 rows, last is 2 and rows 0 and 1
    // remain.
    grid->setRowCount(last);
}

void TJavaAppletDlg::SpeedButton3Click()
{
    QTableWidget* grid = ui->sgProperties;
    const int row = grid->currentRow();
    // Covers both the top row, which has nothing above it, and -1, when no cell is current.
    if (row <= 0) {
        Dialogs().Beep(MB_ICONHAND);
        return;
    }
    SwapRows(row, row - 1);
    // The current cell follows the moved text, so repeated clicks carry one parameter further up.
    grid->setCurrentCell(row - 1, std::max(grid->currentColumn(), 0));
}

void TJavaAppletDlg::SpeedButton4Click()
{
    QTableWidget* grid = ui->sgProperties;
    const int row = grid->currentRow();
    // The last row cannot go down: with 4 rows, row 3 is refused and row 2 may still move. A row
    // of -1 is refused as well.
    if (row < 0 || row >= grid->rowCount() - 1) {
        Dialogs().Beep(MB_ICONHAND);
        return;
    }
    SwapRows(row, row + 1);
    grid->setCurrentCell(row + 1, std::max(grid->currentColumn(), 0));
}

std::string TJavaAppletDlg::BuildTag() const
{
    TAppletFields fields;
    fields.Code = FieldText(ui->edtID);
    fields.Width = ui->sedtWidth->value();
    fields.Height = ui->sedtHeight->value();
    fields.Codebase = FieldText(ui->edtCodebase);
    // Each row is passed on as it stands, blank ones included; none is filtered out here.
    for (int row = 0; row < ui->sgProperties->rowCount(); ++row)
        fields.Params.emplace_back(Cell(row, 0), Cell(row, 1));
    return BuildAppletTag(fields);
}
