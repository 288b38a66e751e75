#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTimer;
namespace Ui {
class TfrmUpdateCodeSnippets;
}

// "Update code snippets": a small progress window that starts the work by itself 750 ms after it
// is first shown, rewrites the marker blocks of every page of a project (or of the HTML pages of a
// folder), reports the number of blocks rewritten and closes. It frees itself when it closes.
//
// Closing it while the update runs cancels the run; the window goes once the run has ended. A page
// that cannot be read or written stops the run: it keeps its former bytes, and the report says why
// and how many blocks were rewritten before.
class TfrmUpdateCodeSnippets : public QDialog {
    Q_OBJECT

public:
    explicit TfrmUpdateCodeSnippets(QWidget* Parent = nullptr);
    ~TfrmUpdateCodeSnippets() override;

    // Creates frmUpdateCodeSnippets for the project file and shows it modally until it has closed.
    // OnPageRewritten is told of each page written.
    static void ShowUpdate(QWidget* Parent, const std::string& ProjectFile,
                           std::function<void(const std::string& Page)> OnPageRewritten);

    std::string ProjectFile;
    bool FolderMode = false;
    std::string Folder;
    bool Cancelled = false;
    std::function<void(const std::string& Page)> OnPageRewritten;

    // Blocks rewritten so far.
    int Replaced() const;
    bool Running() const { return FRunning; }
    QTimer* tmrStartIt = nullptr;

public slots:
    void FormActivate();
    void tmrStartItTimer();
    void btnCancelClick();
    void RunUpdate();

protected:
    bool event(QEvent* E) override;
    void showEvent(QShowEvent* E) override;
    void closeEvent(QCloseEvent* E) override;
    void reject() override;

private:
    void UpdateProjectFiles();
    void UpdateFolderFiles();
    void UpdatePages(const std::vector<std::string>& Pages);
    void ProcessMessages();

    std::unique_ptr<Ui::TfrmUpdateCodeSnippets> ui;
    bool FArmed = false;
    bool FRunning = false;
};

// The update window while it is open; none otherwise.
extern TfrmUpdateCodeSnippets* frmUpdateCodeSnippets;
