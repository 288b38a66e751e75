#pragma once

#include <QDialog>
#include <memory>

class QPushButton;
class QTreeWidgetItem;
class TpyxSystemTreeView;
namespace Ui {
class TfrmSelect;
}

// The folder chooser of the projects and the snippets: a folder tree of the file system and OK,
// which is enabled while a folder is selected. Made on first use and kept for the rest of the run,
// so it opens on the folder chosen last; the chosen folder is the tree's Directory.
class TfrmSelect : public QDialog {
    Q_OBJECT

public:
    explicit TfrmSelect(QWidget* Parent = nullptr);
    ~TfrmSelect() override;

    // frmSelect, made now when there is none.
    static TfrmSelect* Instance(QWidget* Parent);

    TpyxSystemTreeView* stvFolders() const;
    QPushButton* btnOK() const;

public slots:
    void stvFoldersChange(QTreeWidgetItem* Node);

private:
    std::unique_ptr<Ui::TfrmSelect> ui;
};

// The folder chooser once it has been made; none before.
extern TfrmSelect* frmSelect;
