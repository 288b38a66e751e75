/*
 * Provides the common frame of the tag dialogs: button results, fixed size, centring and guarded
 * handlers, with helpers that read fields as text. A derived constructor sets up its form first
 * and then calls SetupButtons, which freezes the size found at that moment.
 */
#include "TagDialog.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QTextBlock>
#include <climits>
#include <exception>

#include "app/ProgramStart.h"
#include "app/qt/ShowErrors.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/qt/QtText.h"

TTagDialog::TTagDialog(QWidget* Parent) : QDialog(Parent) {}

int TTagDialog::ShowModal() { return exec(); }

void TTagDialog::SetupButtons(QPushButton* Ok, QPushButton* Cancel, bool CenterOnScreen)
{
    FCenterOnScreen = CenterOnScreen;
    Ok->setDefault(true);
    connect(Ok, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(Cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    setFixedSize(size());
}

void TTagDialog::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Centring is repeated at each showing by the program, but not when the window system restores
    // the window.
    if (!FCenterOnScreen || Event->spontaneous())
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame includes the title bar and borders, so the whole window is centred and not
        // just its contents.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TTagDialog::Guard(const std::function<void()>& Handler)
{
    RunShowingErrors(Handler);
}

void TTagDialog::Bind(QAbstractButton* Button, const std::function<void()>& Handler)
{
    // The lambda keeps its own copy of the handler, and the connection ends with the dialog.
    connect(Button, &QAbstractButton::clicked, this, [this, Handler] { Guard(Handler); });
}

std::string FieldText(const QLineEdit* Edit) { return FromQString(Edit->text()); }

std::string FieldText(const QComboBox* Combo) { return FromQString(Combo->currentText()); }

std::vector<std::string> MemoLines(const QPlainTextEdit* Memo)
{
    std::vector<std::string> lines;
    const QTextDocument* document = Memo->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines.push_back(FromQString(block.text()));
    // The text "a", break, "b", break has three blocks, the last one empty, and gives two lines.
    // Just one is dropped, so blank lines before it stay. An empty memo has a single empty block
    // and gives none.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

void SetUnbounded(QSpinBox* Spin) { Spin->setRange(INT_MIN, INT_MAX); }
