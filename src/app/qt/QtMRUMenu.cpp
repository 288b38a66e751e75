#include "QtMRUMenu.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>

#include "platform/qt/QtText.h"

namespace {

// How many item clicks are being handled. An item that goes while one is (the list rebuilds its
// menu from the click of an entry or of its clear item) is deleted later, when the menu code that
// emitted the click has let go of it.
int gClickDepth = 0;

struct TClickScope {
    TClickScope() { ++gClickDepth; }
    ~TClickScope() { --gClickDepth; }
    TClickScope(const TClickScope&) = delete;
    TClickScope& operator=(const TClickScope&) = delete;
};

void Dispose(QObject* Object)
{
    if (!Object)
        return;
    if (gClickDepth > 0)
        Object->deleteLater();
    else
        delete Object;
}

}  // namespace

QtMRUMenu::QtMRUMenu(QAction* Item) : FAction(Item) {}

QtMRUMenu::QtMRUMenu(QWidget* Menu) : FWidget(Menu) {}

QtMRUMenu::QtMRUMenu(QAction* Item, TCreatedTag) : FAction(Item), FCreated(true) {}

QtMRUMenu::~QtMRUMenu()
{
    if (!FCreated)
        return;
    if (FAction) {
        // Out of every menu at once, so that the menu shows the rebuilt items even while the
        // action itself waits to be deleted; and no longer connected to the list.
        const QList<QObject*> holders = FAction->associatedObjects();
        for (QObject* holder : holders)
            if (QWidget* widget = qobject_cast<QWidget*>(holder))
                widget->removeAction(FAction);
        QObject::disconnect(FAction, &QAction::triggered, nullptr, nullptr);
        Dispose(FAction);
    }
    Dispose(FOwnSubmenu);
}

QWidget* QtMRUMenu::ParentWidget() const
{
    if (!FAction)
        return nullptr;
    const QList<QObject*> holders = FAction->associatedObjects();
    for (QObject* holder : holders) {
        QWidget* widget = qobject_cast<QWidget*>(holder);
        if (widget && widget != FAction->menu())
            return widget;
    }
    return nullptr;
}

QWidget* QtMRUMenu::ItemsWidget(bool Create)
{
    if (!FAction)
        return FWidget;
    if (QMenu* menu = FAction->menu())
        return menu;
    if (!Create)
        return nullptr;
    FOwnSubmenu = new QMenu(FAction->text(), ParentWidget());
    FAction->setMenu(FOwnSubmenu.data());
    return FOwnSubmenu;
}

int QtMRUMenu::Count() const
{
    QWidget* widget = FAction ? FAction->menu() : FWidget.data();
    return widget ? static_cast<int>(widget->actions().size()) : 0;
}

IMRUMenu* QtMRUMenu::Parent()
{
    QWidget* widget = ParentWidget();
    if (!widget)
        return nullptr;
    if (!FParent || FParent->FWidget != widget)
        FParent = std::make_unique<QtMRUMenu>(widget);
    return FParent.get();
}

int QtMRUMenu::MenuIndex() const
{
    QWidget* widget = ParentWidget();
    return widget ? static_cast<int>(widget->actions().indexOf(FAction.data())) : -1;
}

std::unique_ptr<IMRUMenu> QtMRUMenu::Insert(int Index, const std::string& Caption, TMRUClick OnClick)
{
    QWidget* widget = ItemsWidget(true);
    auto* action = new QAction(widget);
    if (Caption == "-") {
        // A separator carries no text: a style that draws section headers would show the "-"
        // as a label beside the line.
        action->setSeparator(true);
    } else {
        action->setText(FileNameToQString(Caption));
    }
    if (OnClick)
        QObject::connect(action, &QAction::triggered, action, [OnClick = std::move(OnClick)]() {
            TClickScope scope;
            // The handler may remove this very item, and the connection with it.
            const TMRUClick click = OnClick;
            click();
        });
    if (widget) {
        const QList<QAction*> actions = widget->actions();
        QAction* before = Index >= 0 && Index < actions.size() ? actions[Index] : nullptr;
        widget->insertAction(before, action);
    }
    return std::unique_ptr<IMRUMenu>(new QtMRUMenu(action, TCreatedTag{}));
}

int QtMRUMenu::MenuTextWidth(std::string_view Text)
{
    const QFontMetrics metrics(QApplication::font("QMenu"));
    return metrics.horizontalAdvance(FileNameToQString(std::string(Text)));
}
