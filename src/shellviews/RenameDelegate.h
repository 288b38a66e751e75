#pragma once

#include <QStyledItemDelegate>
#include <functional>

// Renaming in place: the label editor's text goes to the view, which renames the item on disk;
// the label changes only when that succeeded, so a refused name leaves the old one standing.
class TRenameDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using TEdited = std::function<bool(const QModelIndex& Index, const QString& Text)>;
    TRenameDelegate(QObject* Parent, TEdited Edited);

    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;

private:
    TEdited FEdited;
};
