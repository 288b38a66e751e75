/*
 * Passes the edited label to the callback and never writes to the model, so an empty text, a
 * missing callback or another editor type leaves the label unchanged.
 */
#include "RenameDelegate.h"

#include <QLineEdit>

TRenameDelegate::TRenameDelegate(QObject* Parent, TEdited Edited) : QStyledItemDelegate(Parent), FEdited(std::move(Edited))
{
}

void TRenameDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const
{
    const auto* edit = qobject_cast<QLineEdit*>(Editor);
    if (!edit || !FEdited)
        return;
    const QString text = edit->text();
    // The view sets the label itself when the rename succeeded.
    if (!text.isEmpty())
        FEdited(Index, text);
    (void)Model;
}
