// Reading the file of a document to be opened. A large file is read, and put through the load
// pipeline, by a thread of its own while the window shows how far it has come and offers Cancel:
// however large the file, the window keeps answering.
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <utility>

#include "MainForm.h"
#include "app/DocumentRead.h"
#include "app/KivUtils.h"
#include "app/ProgramStart.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/ScreenCursor.h"
#include "platform/qt/QtText.h"

// What the reading thread and the window share; the thread keeps it alive when the window stops
// waiting for it.
struct TBackgroundRead {
    TDocumentReadControl Control;
    TDocumentText Text;
    std::exception_ptr Error;
    std::atomic<bool> Done{false};
};

namespace {

constexpr int ProgressSteps = 1000;
constexpr int PollMilliseconds = 50;

// Reading the file is the first half of the bar, the pipeline's pass over the lines the second.
int ProgressValue(const TDocumentReadControl& Control)
{
    const int percent = Control.Percent.load(std::memory_order_relaxed);
    if (percent >= 0)
        return ProgressSteps / 2 + percent * (ProgressSteps / 2) / 100;
    const uint64_t total = Control.BytesTotal.load(std::memory_order_relaxed);
    const uint64_t read = Control.BytesRead.load(std::memory_order_relaxed);
    return total == 0 ? 0 : static_cast<int>(std::min(read, total) * (ProgressSteps / 2) / total);
}

// The progress window: the file's name and size, a bar and Cancel. A plain dialog rather than
// QProgressDialog, whose modal form runs the event loop inside each setValue.
class TReadProgressForm : public QDialog {
public:
    TReadProgressForm(QWidget* Parent, const std::string& FileName) : QDialog(Parent)
    {
        setWindowTitle(QString::fromLatin1(ApplicationTitle));
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(QStringLiteral("Opening ") + FileNameToQString(ExtractFileName(FileName)) +
                                 ToQString(" (" + GetFileSizeText(FileName) + ")..."));
        layout->addWidget(label);
        Bar = new QProgressBar;
        Bar->setRange(0, ProgressSteps);
        Bar->setMinimumWidth(360);
        layout->addWidget(Bar);
        Cancel = new QPushButton(QStringLiteral("Cancel"));
        layout->addWidget(Cancel, 0, Qt::AlignRight);
    }

    QProgressBar* Bar = nullptr;
    QPushButton* Cancel = nullptr;

protected:
    // Escape and the window's close button cancel too.
    void reject() override { Cancel->click(); }
};

}  // namespace

std::shared_ptr<TDocumentText> TfrmEditor::ReadDocumentFile(const std::string& FileName, const TLoadOptions& Options)
{
    // Reads cancelled earlier that have ended since.
    std::erase_if(FCancelledReads, [](auto& Read) {
        if (!Read.second->Done)
            return false;
        Read.first.join();
        return true;
    });

    if (DocumentFileSize(FileName) <= BackgroundReadBytes()) {
        const THourGlass hourGlass;
        TDocumentReadControl control;
        auto text = std::make_shared<TDocumentText>();
        ReadDocumentText(FileName, Options, control, *text, [this](int Percent) {
            FStatusPanels[0]->setText(QString::number(Percent) + QStringLiteral(" %"));
            FStatusPanels[0]->repaint();
        });
        return text;
    }

    auto read = std::make_shared<TBackgroundRead>();
    std::thread worker([read, FileName, Options] {
        try {
            ReadDocumentText(FileName, Options, read->Control, read->Text);
        } catch (...) {
            read->Error = std::current_exception();
        }
        read->Done = true;
    });

    // While the progress window is open, files handed over by other instances wait, and the
    // window is not closed under the reading.
    ++FDocumentReads;
    bool cancelled = false;
    {
        TReadProgressForm form(this, FileName);
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(PollMilliseconds);
        connect(&poll, &QTimer::timeout, &loop, [&] {
            form.Bar->setValue(ProgressValue(read->Control));
            if (read->Done)
                loop.quit();
        });
        connect(form.Cancel, &QPushButton::clicked, &loop, [&] {
            cancelled = true;
            read->Control.Cancelled = true;
            loop.quit();
        });
        poll.start();
        form.show();
        loop.exec();
    }
    --FDocumentReads;
    // What waited for the reading comes once this document is set up: first the files handed
    // over, then a close asked for meanwhile.
    QTimer::singleShot(0, this, [this] {
        OpenHandedOverFiles();
        if (FDocumentReads == 0 && std::exchange(FCloseAfterReads, false))
            close();
    });

    if (cancelled && !read->Done) {
        // The thread stops at its next piece or line; it is not waited for here.
        FCancelledReads.emplace_back(std::move(worker), read);
        throw EAbort("Opening cancelled");
    }
    worker.join();
    if (read->Error)
        std::rethrow_exception(read->Error);
    if (cancelled)
        throw EAbort("Opening cancelled");
    return std::shared_ptr<TDocumentText>(read, &read->Text);
}
