#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CustomSystemComboBox.h"
#include "platform/PidlHelp.h"

class TShellFolder;

// The path combo box: the top of the namespace as an indented outline (the Desktop, its folders,
// Computer and what Computer holds) and, while a deeper folder is shown, the chain of folders
// down to it. Picking an entry makes the linked tree and list show that folder; the box follows
// whatever folder they show.
class TpyxSystemComboBox : public TpyxCustomSystemComboBox {
    Q_OBJECT

public:
    // One entry of the box.
    struct TShellItem {
        std::shared_ptr<TShellFolder> ParentFolder;  // none for the root
        std::shared_ptr<TShellFolder> Folder;        // the item as a folder; none when it cannot be one
        TPidlPtr AbsolutePidl;
        TPidlPtr RelativePidl;
        std::string DisplayName;
        int Icon = 0;
        int OpenIcon = 0;
        int Indent = 0;  // pixels: 10 more than the parent's
        TShellItem* Parent = nullptr;
        bool ChainItem = false;
        std::vector<TShellItem*> Children;  // in the shell's order; each belongs to its entry
    };

    explicit TpyxSystemComboBox(QWidget* Parent = nullptr, QObject* Owner = nullptr);
    ~TpyxSystemComboBox() override;

    std::string Version() const { return "TpyxSystemComboBox v0.98.4 Beta"; }
    void SetVersion(const std::string&) {}

    void Rebuild() override;
    // Refills the box and shows the chain of Pidl; Folder and Force play no part.
    bool ShowFolder(std::shared_ptr<TShellFolder> Folder, PCItemIDList Pidl, bool Force) override;
    PCItemIDList GetCurrentPidl() const override;
    std::shared_ptr<TShellFolder> GetCurrentFolder() const override;

    TShellItem* Item(int Index) const;
    // The height of every entry: the sample text's height in the box's font, plus 2.
    int ItemHeight() const { return FItemHeight; }

protected:
    void CreateWnd() override;
    void DestroyWnd() override;
    void paintEvent(QPaintEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    void FillBox();
    void DeleteAllEntries();
    void InsertEntry(int Index, TShellItem* Item);
    void DeleteEntry(int Index);
    void AddChildren(TShellItem* Item, bool Chain);
    TShellItem* AddChildItem(TShellItem* Parent, PCItemIDList Id, bool Chain);
    void ShowChain(TPidlPtr List);
    void MeasureItemHeight();

    std::shared_ptr<TShellFolder> FDesktop;
    TPidlPtr FCurrentList;
    std::vector<std::unique_ptr<TShellItem>> FItems;
    bool FRecreating = false;
    int FItemHeight = 18;
};
