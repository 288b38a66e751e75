/*
 * Turns a TContextMenu into a QMenu, runs it at a point and returns the command picked, and shows
 * a file's properties in a dialog. CreateMenu and CreatePropertiesDialog only build;
 * TrackPopupMenu and ShowProperties call them, run the result until it closes and destroy it on
 * return. A command travels as the data of its action, set by AddItems and read back once the menu
 * has closed.
 */
#include "QtContextMenuUI.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include "QtText.h"

namespace {

void AddItems(QMenu& Target, const TContextMenu& Items)
{
    for (const TContextMenuItem& item : Items) {
        if (item.IsSeparator()) {
            Target.addSeparator();
            continue;
        }
        // Command 0 marks a sub-menu, whose Enabled, Default and hint are not read. Separators
        // have to be ruled out first, since one with Command 0 would become an empty sub-menu.
        if (item.Command == 0) {
            QMenu* sub = Target.addMenu(ToQString(item.Caption));
            AddItems(*sub, item.SubItems);
            continue;
        }
        QAction* action = Target.addAction(ToQString(item.Caption));
        action->setData(item.Command);
        action->setEnabled(item.Enabled);
        // The long part of the hint is what the status bar shows.
        const std::string hint = item.Hint();
        // "Open|Opens the file" gives "Opens the file": find returns 4 and substr starts at 5.
        // Without a bar, npos + 1 wraps to 0 and the whole hint is used.
        action->setStatusTip(ToQString(hint.substr(hint.find('|') + 1)));
        if (item.Default)
            Target.setDefaultAction(action);
    }
}

QLabel* Value(const QString& Text)
{
    auto* label = new QLabel(Text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // As plain text, a file name that looks like markup is shown letter by letter.
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

std::unique_ptr<QMenu> QtContextMenuUI::CreateMenu(const TContextMenu& Menu, QWidget* Parent)
{
    auto menu = std::make_unique<QMenu>(Parent);
    AddItems(*menu, Menu);
    return menu;
}

int QtContextMenuUI::TrackPopupMenu(const TContextMenu& Menu, TPoint Point, void* Owner)
{
    auto* owner = static_cast<QWidget*>(Owner);
    const std::unique_ptr<QMenu> menu = CreateMenu(Menu, owner);
    // A popup is a window of its own, which status tips do not leave: the owner is told directly,
    // so that the hint reaches the main window's status bar, and told again when the menu closes.
    const auto tell = [owner](const QString& Tip) {
        if (owner) {
            QStatusTipEvent tip{Tip};
            QCoreApplication::sendEvent(owner, &tip);
        }
    };
    // The search goes down through nested menus but leaves out the menu itself, which is appended
    // next.
    QList<QMenu*> menus = menu->findChildren<QMenu*>();  // the Open With sub-menu
    menus.append(menu.get());
    for (QMenu* m : menus)
        QObject::connect(m, &QMenu::hovered, menu.get(), [tell](QAction* Action) { tell(Action->statusTip()); });
    QObject::connect(menu.get(), &QMenu::aboutToHide, menu.get(), [tell] { tell(QString()); });
    const QAction* chosen = menu->exec(QPoint(Point.X, Point.Y));
    // 0 stands for no choice: exec returns null when the menu is dismissed, so no real command may
    // be 0.
    return chosen ? chosen->data().toInt() : 0;
}

std::unique_ptr<QDialog> QtContextMenuUI::CreatePropertiesDialog(const TShellProperties& Properties, QWidget* Parent)
{
    auto dialog = std::make_unique<QDialog>(Parent);
    dialog->setObjectName(QStringLiteral("ShellPropertiesDialog"));
    dialog->setWindowTitle(FileNameToQString(Properties.Name) + QStringLiteral(" Properties"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name:"), Value(FileNameToQString(Properties.Name)));
    form->addRow(QStringLiteral("Type:"), Value(ToQString(Properties.Type)));
    form->addRow(QStringLiteral("Location:"), Value(FileNameToQString(Properties.Location)));
    if (!Properties.LinkTarget.empty())
        form->addRow(QStringLiteral("Link to:"), Value(FileNameToQString(Properties.LinkTarget)));
    if (!Properties.Size.empty())
        form->addRow(QStringLiteral("Size:"), Value(ToQString(Properties.Size)));
    form->addRow(QStringLiteral("Modified:"), Value(ToQString(Properties.Modified)));
    form->addRow(QStringLiteral("Permissions:"), Value(ToQString(Properties.Permissions)));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    // The labels and buttons have no parent until this layout takes them in; from then on the
    // dialog owns and destroys them.
    auto* layout = new QVBoxLayout(dialog.get());
    layout->addLayout(form);
    layout->addWidget(buttons);
    return dialog;
}

void QtContextMenuUI::ShowProperties(const TShellProperties& Properties, void* Owner)
{
    const std::unique_ptr<QDialog> dialog = CreatePropertiesDialog(Properties, static_cast<QWidget*>(Owner));
    dialog->exec();
}
