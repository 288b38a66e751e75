#include "CompletionProposalForm.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "editor/qt/QtCanvas.h"
#include "platform/qt/QtKeyMap.h"
#include "platform/qt/QtText.h"

CompletionProposalForm::CompletionProposalForm() : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint)
{
    // The form paints every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    FScrollBar = new QScrollBar(Qt::Vertical, this);
    // The list keeps the keyboard: the scroll bar never takes the focus from it.
    FScrollBar->setFocusPolicy(Qt::NoFocus);
    connect(FScrollBar, &QScrollBar::valueChanged, this, [this](int Value) {
        if (!FSettingBar && FForm)
            Guard([&] { FForm->ScrollBarChanged(Value); });
    });
}

CompletionProposalForm::~CompletionProposalForm() = default;

template <typename F>
void CompletionProposalForm::Guard(F&& Handler)
{
    try {
        Handler();
    } catch (const Exception& E) {
        // Shown once this handler is done (it may be a paint), as the event loop shows failures.
        hide();
        const QString message = ToQString(E.Message());
        QMetaObject::invokeMethod(
            this, [message] { QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(), message); },
            Qt::QueuedConnection);
    }
}

void CompletionProposalForm::SetBounds(const TRect& Bounds)
{
    setGeometry(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
}

int CompletionProposalForm::ScrollBarWidth() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FScrollBar);
}

void CompletionProposalForm::SetScrollBarBounds(const TRect& Bounds)
{
    FScrollBar->setGeometry(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
}

void CompletionProposalForm::SetScrollBar(int Max, int LargeStep, int Pos)
{
    FSettingBar = true;
    FScrollBar->setRange(0, Max);
    FScrollBar->setPageStep(LargeStep);
    FScrollBar->setValue(Pos);
    FSettingBar = false;
}

void CompletionProposalForm::Show()
{
    show();
    setFocus(Qt::PopupFocusReason);
}

TPoint CompletionProposalForm::EditorClientToScreen(const TCustomCodeEdit& Editor, TPoint Point) const
{
    // An editor's client area is its window's viewport when the window scrolls.
    IEditHost* host = Editor.Host();
    QWidget* client = nullptr;
    if (auto* area = dynamic_cast<QAbstractScrollArea*>(host))
        client = area->viewport();
    else
        client = dynamic_cast<QWidget*>(host);
    if (!client)
        return Point;
    const QPoint global = client->mapToGlobal(QPoint(Point.X, Point.Y));
    return {global.x(), global.y()};
}

bool CompletionProposalForm::event(QEvent* E)
{
    if (E->type() == QEvent::WindowDeactivate && FForm)
        Guard([&] { FForm->Deactivated(); });
    return QWidget::event(E);
}

void CompletionProposalForm::paintEvent(QPaintEvent* E)
{
    QPainter painter(this);
    if (!FForm) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    QtCanvas canvas(painter, E->rect());
    Guard([&] { FForm->Paint(canvas); });
}

void CompletionProposalForm::keyPressEvent(QKeyEvent* E)
{
    const TQtKey k = QtKeyEventToKey(*E);
    if (!FForm || (k.Key == 0 && k.Char < 0)) {
        E->ignore();
        return;
    }
    E->accept();
    Guard([&] {
        if (k.Key != 0)
            FForm->KeyDown(k.Key, k.Shift);
        // A key that closed the popup (Enter, Escape, Space) leaves its character to nobody.
        if (k.Char >= 0 && isVisible())
            FForm->KeyPress(static_cast<char>(k.Char));
    });
}

void CompletionProposalForm::mousePressEvent(QMouseEvent* E)
{
    const QPoint pos = E->position().toPoint();
    // A press outside closes the popup, as a popup's press does.
    if (!rect().contains(pos) || !FForm) {
        QWidget::mousePressEvent(E);
        return;
    }
    E->accept();
    Guard([&] { FForm->MouseDown(pos.x(), pos.y()); });
}
