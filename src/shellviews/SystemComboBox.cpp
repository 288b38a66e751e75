/*
 * Fills a combo box with the desktop, its folders and the contents of the drives folder, and adds
 * the path down to a folder that is not among them. FItems owns the entry records; the box rows
 * and the Parent and Children links hold plain pointers to them, so rows must go before their
 * records. ShowFolder refills the box through FillBox, then ShowChain finds or builds the path,
 * selects its end and notifies the linked views. Qt signals are blocked while rows change, so the
 * refilling is not taken for a user's choice.
 */
#include "SystemComboBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <algorithm>

#include "SystemControlPack.h"
#include "platform/ShellFolder.h"
#include "platform/ShellNamespace.h"
#include "platform/qt/QtText.h"

namespace {

constexpr int IndentStep = 10;
constexpr int ImageSize = 16;
// Tall and low letters, a comma, a bar and both quotes: the full height a name can take.
const char* const HeightSample = "@9Wgp,|\"'";

// The row's user data is the record's address stored as an integer; a row without data gives 0 and
// so nullptr.
TpyxSystemComboBox::TShellItem* EntryItem(const QComboBox* Box, int Index)
{
    return reinterpret_cast<TpyxSystemComboBox::TShellItem*>(Box->itemData(Index, Qt::UserRole).value<quintptr>());
}

// The drop-down list: each entry indented by its level, the selected entry's open icon, and only
// the text highlighted.
class TOutlineDelegate : public QStyledItemDelegate {
public:
    explicit TOutlineDelegate(TpyxSystemComboBox* Box) : QStyledItemDelegate(Box), FBox(Box) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        const TpyxSystemComboBox::TShellItem* item = FBox->Item(Index.row());
        if (!item) {
            Painter->fillRect(Option.rect, Option.palette.base());
            return;
        }
        const bool selected = Option.state & QStyle::State_Selected;
        const QString text = FileNameToQString(item->DisplayName);
        const QFontMetrics metrics(Option.font);
        QRect textRect = Option.rect;
        // The highlight extends one pixel past the text on both sides: at indent 10 in a row
        // starting at 0 it begins at 31 and the text at 32.
        textRect.setLeft(Option.rect.left() + ImageSize + 6 + item->Indent - 1);
        textRect.setWidth(metrics.horizontalAdvance(text) + 2);
        Painter->fillRect(Option.rect, Option.palette.base());
        if (selected)
            Painter->fillRect(textRect, Option.palette.highlight());
        const int left = Option.rect.left() + item->Indent;
        const QIcon icon = SystemControlPack::SystemIcon(Index.row() == FBox->currentIndex() ? item->OpenIcon : item->Icon);
        icon.paint(Painter, QRect(left + 2, Option.rect.top() + (Option.rect.height() - ImageSize) / 2, ImageSize, ImageSize));
        Painter->setPen(selected ? Option.palette.highlightedText().color() : Option.palette.text().color());
        Painter->drawText(QRect(left + ImageSize + 6, Option.rect.top(), Option.rect.right() - left, Option.rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        if (Option.state & QStyle::State_HasFocus)
            Painter->drawRect(textRect.adjusted(0, 0, -1, -1));
    }

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        const QSize size = QStyledItemDelegate::sizeHint(Option, Index);
        return QSize(size.width(), FBox->ItemHeight());
    }

private:
    TpyxSystemComboBox* FBox;
};

}  // namespace

// FDesktop is set here so that GetCurrentFolder has an answer before the box is first filled. The
// delegate is a child of the box and is deleted with it.
TpyxSystemComboBox::TpyxSystemComboBox(QWidget* Parent, QObject* Owner) : TpyxCustomSystemComboBox(Parent)
{
    FDesktop = ShellNamespace()->DesktopFolder();
    setItemDelegate(new TOutlineDelegate(this));
    MeasureItemHeight();
    JoinOwner(Owner);
}

TpyxSystemComboBox::~TpyxSystemComboBox()
{
    LeaveOwner();
    DeleteAllEntries();
}

TpyxSystemComboBox::TShellItem* TpyxSystemComboBox::Item(int Index) const
{
    if (Index < 0 || Index >= count())
        return nullptr;
    return EntryItem(this, Index);
}

void TpyxSystemComboBox::InsertEntry(int Index, TShellItem* Item)
{
    insertItem(Index, FileNameToQString(Item->DisplayName), QVariant::fromValue(reinterpret_cast<quintptr>(Item)));
}

void TpyxSystemComboBox::DeleteEntry(int Index)
{
    TShellItem* item = Item(Index);
    // The record is looked up before the row goes and freed only afterwards, so no row ever points
    // to a freed record.
    removeItem(Index);
    if (!item)
        return;
    if (item->Parent) {
        auto& siblings = item->Parent->Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
    }
    FItems.erase(std::remove_if(FItems.begin(), FItems.end(), [item](const auto& owned) { return owned.get() == item; }),
                 FItems.end());
}

void TpyxSystemComboBox::DeleteAllEntries()
{
    // The blocker restores the earlier state, so signals stay blocked when FillBox, which has its
    // own blocker, calls this.
    const QSignalBlocker block(this);
    clear();
    FItems.clear();
}

// Creates the record for one child of Parent and files it among the siblings, but adds no row;
// callers do that with InsertEntry. Id stays the caller's, as both lists are copies. The returned
// pointer is borrowed from FItems and stays valid when that vector grows, because the records are
// allocated singly.
TpyxSystemComboBox::TShellItem* TpyxSystemComboBox::AddChildItem(TShellItem* Parent, PCItemIDList Id, bool Chain)
{
    auto owned = std::make_unique<TShellItem>();
    TShellItem* item = owned.get();
    item->Parent = Parent;
    item->ParentFolder = Parent->Folder;
    item->RelativePidl.reset(CopyPidl(Id));
    item->Folder = Parent->Folder ? Parent->Folder->BindToObject(Id) : nullptr;
    item->AbsolutePidl.reset(ConcatPidls(Parent->AbsolutePidl.get(), Id));
    GetPidlIcons(item->AbsolutePidl.get(), item->Icon, item->OpenIcon);
    if (Parent->Folder)
        item->DisplayName = GetPidlDisplayName(*Parent->Folder, Id, TPidlNameKind::Normal);
    item->Indent = Parent->Indent + IndentStep;
    item->ChainItem = Chain;
    FItems.push_back(std::move(owned));
    auto& children = Parent->Children;
    // Keeps the siblings in the folder's own order, with equal ones after those already there.
    // Without a parent folder nothing compares as less, so the item goes last.
    const auto at = std::upper_bound(children.begin(), children.end(), item, [&](const TShellItem* a, const TShellItem* b) {
        return Parent->Folder && Parent->Folder->CompareIDs(0, a->RelativePidl.get(), b->RelativePidl.get()) < 0;
    });
    children.insert(at, item);
    return item;
}

// An entry whose folder could not be bound or enumerated simply gets no children.
void TpyxSystemComboBox::AddChildren(TShellItem* Item, bool Chain)
{
    if (!Item->Folder)
        return;
    const auto ids = Item->Folder->EnumObjects(SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN);
    if (!ids)
        return;
    for (const TPidlPtr& id : *ids)
        AddChildItem(Item, id.get(), Chain);
}

// Rebuilds all rows from the namespace, without any chain entries. Before the window counts as
// created it does nothing. If the desktop cannot be found it throws, with the old entries already
// gone.
void TpyxSystemComboBox::FillBox()
{
    if (!HandleAllocated())
        return;
    const QSignalBlocker block(this);
    DeleteAllEntries();
    const auto ns = ShellNamespace();
    FDesktop = ns->DesktopFolder();
    TPidlPtr desktopList = ns->SpecialFolderLocation(CSIDL_DESKTOP);
    if (!desktopList)
        throw Exception("The desktop is not available.");

    auto owned = std::make_unique<TShellItem>();
    TShellItem* root = owned.get();
    // Copied first, because the next line moves the list out of desktopList.
    root->RelativePidl.reset(CopyPidl(desktopList.get()));
    root->AbsolutePidl = std::move(desktopList);
    GetPidlIcons(root->AbsolutePidl.get(), root->Icon, root->OpenIcon);
    root->DisplayName = GetPidlDisplayName(*FDesktop, root->AbsolutePidl.get(), TPidlNameKind::Normal);
    root->Folder = FDesktop;
    FItems.push_back(std::move(owned));
    InsertEntry(0, root);
    AddChildren(root, false);
    for (TShellItem* child : root->Children)
        InsertEntry(count(), child);

    const TPidlPtr drives = ns->SpecialFolderLocation(CSIDL_DRIVES);
    // Only the drives folder is opened one level further. With it in row 3 and two children, these
    // take rows 4 and 5 and the later desktop folders move down by two.
    for (int i = 0; i < count(); ++i) {
        TShellItem* item = Item(i);
        if (!item || !EqualPidls(item->AbsolutePidl.get(), drives.get()))
            continue;
        AddChildren(item, false);
        int at = i + 1;
        for (TShellItem* child : item->Children)
            InsertEntry(at++, child);
        break;
    }
}

// Selects the entry for List, adding the missing folders under the nearest ancestor already in the
// box. Takes ownership of List; a null one changes nothing and notifies nobody.
void TpyxSystemComboBox::ShowChain(TPidlPtr List)
{
    if (!List)
        return;
    {
        const QSignalBlocker block(this);
        // Going upwards, a deletion moves only rows already visited. It also removes chain
        // children before their parents, which DeleteEntry needs because it reaches through
        // item->Parent.
        for (int i = count() - 1; i >= 0; --i)
            if (const TShellItem* item = Item(i); item && item->ChainItem)
                DeleteEntry(i);

        std::vector<TPidlPtr> kept;
        TPidlPtr p(CopyPidl(List.get()));
        const auto entryOf = [this](PCItemIDList List) {
            for (int i = 0; i < count(); ++i)
                if (const TShellItem* item = Item(i); item && EqualPidls(item->AbsolutePidl.get(), List))
                    return i;
            return -1;
        };
        int found = entryOf(p.get());
        // Cuts the path from its end until an entry matches, keeping each cut item. If A is in the
        // box and List is A, B, C, then kept holds C, B.
        while (found < 0) {
            kept.emplace_back(CopyLastPidlItem(p.get()));
            p.reset(CopyParentPidl(p.get()));
            if (!p || PidlItemCount(p.get()) == 0)
                break;
            found = entryOf(p.get());
        }
        if (found >= 0) {
            int i = found;
            const int target = found + static_cast<int>(kept.size());
            bool complete = true;
            // Walks kept backwards, from the ancestor down. With A in row 4 the target is 4 + 2 =
            // 6: B goes into row 5 and C into row 6.
            for (auto id = kept.rbegin(); id != kept.rend(); ++id) {
                TShellItem* parent = Item(i);
                // A folder that cannot be bound ends the chain there: the rest is not shown.
                if (!parent || !parent->Folder) {
                    complete = false;
                    break;
                }
                TShellItem* child = AddChildItem(parent, id->get(), true);
                InsertEntry(i + 1, child);
                ++i;
            }
            if (complete) {
                setCurrentIndex(target);
                FCurrentList = std::move(List);
            } else {
                // The entries added so far stay in the box, but nothing is selected and
                // FCurrentList keeps its earlier value.
                setCurrentIndex(-1);
            }
        } else {
            setCurrentIndex(-1);
        }
    }
    // Reached on failure as well; GetCurrentPidl then gives nullptr.
    NotifyLinkedViews(false);
}

void TpyxSystemComboBox::Rebuild()
{
    FillBox();
    {
        const QSignalBlocker block(this);
        // Back to the desktop entry, silently: the base's Rebuild below follows once the selection
        // is settled.
        setCurrentIndex(count() > 0 ? 0 : -1);
    }
    TpyxCustomSystemComboBox::Rebuild();
}

// The folder and the force flag are not used: the box is refilled on every call and the path is
// found from Pidl alone. Pidl must not point into this box's own entries, since FillBox frees them
// before the copy is made. Returns whether an entry is selected afterwards.
bool TpyxSystemComboBox::ShowFolder(std::shared_ptr<TShellFolder>, PCItemIDList Pidl, bool)
{
    // Hides the emptied and half-filled box until the selection is set.
    setUpdatesEnabled(false);
    FillBox();
    ShowChain(TPidlPtr(CopyPidl(Pidl)));
    const bool selected = currentIndex() >= 0;
    setUpdatesEnabled(true);
    return selected;
}

// The list belongs to the entry, so the pointer is good only until that entry is deleted, at the
// latest by the next FillBox.
PCItemIDList TpyxSystemComboBox::GetCurrentPidl() const
{
    const TShellItem* item = Item(currentIndex());
    return item ? item->AbsolutePidl.get() : nullptr;
}

// The current list is absolute, so the folder it is relative to is the desktop whichever entry is
// selected.
std::shared_ptr<TShellFolder> TpyxSystemComboBox::GetCurrentFolder() const { return FDesktop; }

void TpyxSystemComboBox::CreateWnd()
{
    FRecreating = false;
    // HandleAllocated must already be true here, or FillBox would return without reading anything.
    Rebuild();
}

// The entries stay as they are; the Rebuild in CreateWnd replaces them.
void TpyxSystemComboBox::DestroyWnd() { FRecreating = true; }

void TpyxSystemComboBox::MeasureItemHeight()
{
    FItemHeight = QFontMetrics(font()).boundingRect(QString::fromLatin1(HeightSample)).height() + 2;
    // Rows already laid out keep their old height until the list is laid out again and asks the
    // delegate for sizes.
    if (view())
        view()->doItemsLayout();
}

void TpyxSystemComboBox::changeEvent(QEvent* Event)
{
    TpyxCustomSystemComboBox::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        MeasureItemHeight();
}

void TpyxSystemComboBox::paintEvent(QPaintEvent*)
{
    // The closed box shows the selected entry's open icon and its name, without the indent.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Without a selected entry, the text and icon from initStyleOption stand.
    if (const TShellItem* item = Item(currentIndex())) {
        option.currentIcon = SystemControlPack::SystemIcon(item->OpenIcon);
        option.currentText = FileNameToQString(item->DisplayName);
    }
    option.iconSize = QSize(ImageSize, ImageSize);
    // The frame comes first, as the label is drawn on top of it.
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
