#include "MessagesForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLayout>
#include <QMenu>
#include <QPixmap>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "app/ProgramStart.h"
#include "editor/CodeEditMarks.h"
#include "editor/qt/CodeEditWidget.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/SysUtils.h"
#include "ui_MessagesForm.h"

QPointer<TfrmMessages> frmMessages;

namespace {

// The first blank-separated word of Text after its leading blanks, as a number.
int LeadingNumber(const std::string& Text)
{
    std::string word = Trim(Text);
    word = word.substr(0, word.find(' '));
    return StrToInt(word);
}

// No repainting of a window while it is rearranged.
class TUpdateLock {
public:
    explicit TUpdateLock(QWidget* Window) : FWindow(Window), FWasEnabled(Window && Window->updatesEnabled())
    {
        if (FWindow)
            FWindow->setUpdatesEnabled(false);
    }
    ~TUpdateLock()
    {
        if (FWindow && FWasEnabled)
            FWindow->setUpdatesEnabled(true);
    }
    TUpdateLock(const TUpdateLock&) = delete;
    TUpdateLock& operator=(const TUpdateLock&) = delete;

private:
    QPointer<QWidget> FWindow;
    bool FWasEnabled;
};

}  // namespace

TfrmMessages::TfrmMessages(IMessagesHost& Host, QWidget* Parent)
    : QWidget(Parent), ui(std::make_unique<Ui::TfrmMessages>()), FHost(Host)
{
    ui->setupUi(this);
    imglstMessages.SetImages({QPixmap(QStringLiteral(":/message-marker.png"))});

    // The memo is created here rather than by the form description: the widget must be given a
    // character-offset memo core, which a form description cannot construct.
    mmoMessages = new CodeEditWidget(std::make_unique<TCodeMemo>(), this);
    mmoMessages->setObjectName(QStringLiteral("mmoMessages"));
    ui->lytMessages->addWidget(mmoMessages);
    TCodeMemo& memo = Memo();
    memo.SetReadOnly(true);
    memo.SetWantTabs(false);
    memo.Gutter().SetColor(clWindow);
    memo.BookMarkOptions().SetBookmarkImages(&imglstMessages);
    memo.SetHasPopupMenu(true);
    memo.OnDblClick = TNotifyEvent::Bind<&TfrmMessages::mmoMessagesDblClick>(this);
    mmoMessages->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mmoMessages, &QWidget::customContextMenuRequested, this, &TfrmMessages::ShowPopupMenu);

    FormCreate();
}

TfrmMessages::~TfrmMessages()
{
    // The memo goes with the form's children, after this; it must not call back into a form
    // that is gone, nor paint with images that are gone.
    Memo().OnDblClick = {};
    Memo().BookMarkOptions().SetBookmarkImages(nullptr);
}

TCodeMemo& TfrmMessages::Memo() { return static_cast<TCodeMemo&>(mmoMessages->Editor()); }

std::string TfrmMessages::FormatMessage(int Line, int Column, const std::string& Text)
{
    if (Line <= 0)
        return Text;
    return "Line: " + IntToStr(Line) + " Col: " + IntToStr(Column) + " " + Text;
}

void TfrmMessages::AddMessage(IMessagesHost& Host, int Line, int Column, const std::string& Text)
{
    const std::string message = FormatMessage(Line, Column, Text);
    TfrmMessages& window = ShowMessagesWindow(Host);
    window.Memo().Lines().Add(message);
    window.ShowLastMessage();
}

void TfrmMessages::ShowLastMessage()
{
    // The list must have its final size before it can tell how many lines it shows: a dock that
    // has just opened is laid out only by the posted layout requests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    TCodeMemo& memo = Memo();
    const int last = memo.Lines().Count();
    const int shown = std::max(memo.VisibleLines(), 1);
    if (last >= memo.TopLine() + shown)
        memo.SetTopLine(last - shown + 1);
    else if (last < memo.TopLine())
        memo.SetTopLine(std::max(last, 1));
}

TfrmMessages& TfrmMessages::ShowMessagesWindow(IMessagesHost& Host)
{
    QWidget* site = Host.MessagesDockSite();
    TUpdateLock lock(site ? site->window() : nullptr);
    if (!frmMessages)
        frmMessages = new TfrmMessages(Host, site);
    Host.ShowDock(true);
    if (site && frmMessages->parentWidget() != site)
        frmMessages->setParent(site);
    if (site) {
        QLayout* layout = site->layout();
        if (!layout) {
            layout = new QVBoxLayout(site);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        if (layout->indexOf(frmMessages) < 0)
            layout->addWidget(frmMessages);
    }
    frmMessages->show();
    return *frmMessages;
}

TFileDialogSpec TfrmMessages::SaveDialog()
{
    TFileDialogSpec spec;
    spec.DefaultExt = ".txt";
    spec.FileName = "messages.txt";
    spec.Filter = "Text files|*.txt|All files|*.*";
    spec.OverwritePrompt = true;
    return spec;
}

void TfrmMessages::SaveMessages(const std::string& FileName) { Memo().Lines().SaveToFile(ExpandFileName(FileName)); }

template <typename F>
void TfrmMessages::Guard(F&& Handler)
{
    try {
        Handler();
    } catch (const std::exception& E) {
        Dialogs().MessageBox(E.what(), ApplicationTitle, MB_OK | MB_ICONHAND);
    }
}

void TfrmMessages::FormCreate() { Memo().Lines().Clear(); }

void TfrmMessages::FormClose()
{
    // Closing only hides the window, which keeps its messages; its panel goes with it.
    FHost.ShowDock(false);
}

void TfrmMessages::closeEvent(QCloseEvent* Event)
{
    FormClose();
    QWidget::closeEvent(Event);
}

void TfrmMessages::mmoMessagesDblClick(TObject*)
{
    TCodeMemo& memo = Memo();
    // The double click selected a word; the selection collapses at its start.
    memo.SetSelEnd(memo.SelStart() - 1);
    const std::string s = UpperCase(memo.LineText());
    const size_t linePos = s.find("LINE:");
    const size_t colPos = s.find("COL:");
    if (linePos == std::string::npos || colPos == std::string::npos)
        return;
    const int line = LeadingNumber(s.substr(linePos + 5));
    // "COL:" and the blank after it.
    const int column = LeadingNumber(colPos + 5 < s.size() ? s.substr(colPos + 5) : std::string());

    ClearMarks();
    auto mark = std::make_unique<TCodeEditMark>(&memo);
    mark->SetLine(memo.CaretY());
    mark->SetColumn(memo.CaretX());
    mark->SetImageIndex(0);
    mark->SetInternalImage(memo.BookMarkOptions().BookmarkImages() == nullptr);
    mark->SetVisible(true);
    memo.Marks().Place(std::move(mark));

    if (TCustomCodeEdit* editor = FHost.CurrentEditor()) {
        editor->SetCaretY(line);
        editor->SetCaretX(column);
        if (editor->HandleAllocated())
            editor->Host()->SetFocus();
    }
}

void TfrmMessages::Clearmessages1Click()
{
    // A marker left behind would point at whatever message comes to stand on its line.
    ClearMarks();
    Memo().Lines().Clear();
}

void TfrmMessages::ClearMarks()
{
    TCodeEditMarkList& marks = Memo().Marks();
    for (int i = marks.Count() - 1; i >= 0; --i)
        marks.Delete(i);
}

void TfrmMessages::Savemessages1Click()
{
    Guard([&] {
        if (const std::optional<std::string> fileName = Dialogs().SaveFile(SaveDialog()))
            SaveMessages(*fileName);
    });
}

void TfrmMessages::Hide1Click() { close(); }

void TfrmMessages::ShowPopupMenu(const QPoint& Pos)
{
    ui->pmnuMessages->popup(mmoMessages->viewport()->mapToGlobal(Pos));
}
