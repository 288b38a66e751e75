#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "editor/CustomCodeMemo.h"
#include "editor/qt/QtBookmarkImages.h"
#include "platform/Dialogs.h"

class CodeEditWidget;
class QCloseEvent;
class QMenu;
namespace Ui {
class TfrmMessages;
}

// What the messages window needs from the main window.
class IMessagesHost {
public:
    virtual ~IMessagesHost() = default;
    // The current document's editor; none when no document is open.
    virtual TCustomCodeEdit* CurrentEditor() = 0;
    // The panel the window docks into (pnlMsgDock). The window becomes its child, so the panel
    // (and with it the main window) owns it; it must exist.
    virtual QWidget* MessagesDockSite() = 0;
    // Shows or hides the dock panel; showing it keeps the splitter just above the panel.
    virtual void ShowDock(bool Visible) = 0;
};

// The messages window: a read-only list of messages docked below the documents. A message that
// carries a line and column is a link: double-clicking it marks it and moves the current
// document's caret there.
class TfrmMessages : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMessages(IMessagesHost& Host, QWidget* Parent = nullptr);
    ~TfrmMessages() override;

    // What the main window calls (TfrmEditor.AddMessage and TfrmEditor.ShowMessagesWindow keep
    // their names as wrappers of these). A Line of 0 or less means the message has no position.
    static void AddMessage(IMessagesHost& Host, int Line, int Column, const std::string& Text);
    // Creates frmMessages when needed and shows it docked in the host's panel.
    static TfrmMessages& ShowMessagesWindow(IMessagesHost& Host);
    // The text of a message line: "Line: 12 Col: 5 Found", or Text alone when Line <= 0.
    static std::string FormatMessage(int Line, int Column, const std::string& Text);

    // The save dialog's settings.
    static TFileDialogSpec SaveDialog();

    CodeEditWidget* mmoMessages = nullptr;
    TCodeMemo& Memo();
    // Scrolls the list so that its last message is in view (the newest message must be seen).
    void ShowLastMessage();
    // Writes the messages to FileName, one per line with CR LF line ends.
    void SaveMessages(const std::string& FileName);

public slots:
    void FormCreate();
    void FormClose();
    void mmoMessagesDblClick(TObject* Sender);
    void Clearmessages1Click();
    void Savemessages1Click();
    void Hide1Click();

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void ShowPopupMenu(const QPoint& Pos);
    void ClearMarks();
    // Runs a menu handler, showing a failure as the message loop shows it.
    template <typename F>
    void Guard(F&& Handler);

    std::unique_ptr<Ui::TfrmMessages> ui;
    IMessagesHost& FHost;
    QtBookmarkImages imglstMessages;
};

// The messages window of the running program: created by the first message and kept.
extern QPointer<TfrmMessages> frmMessages;
