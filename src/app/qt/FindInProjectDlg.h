#pragma once

#include <QDialog>
#include <memory>
#include <string>

class QTimer;
class QTreeWidgetItem;
class TProjectSearch;
namespace Ui {
class TFindInProjectDlg;
}

// Find in project: asks for a text, counts for every page of the project file how many of its
// lines hold it, and lists the pages that do. Made by the main window on first use and freed when
// it closes, so every use starts afresh.
//
// The search runs in short steps from a timer, never in a nested event loop: Cancel and Close stop
// it between two steps, and closing frees the window only once no step is running.
class TFindInProjectDlg : public QDialog {
    Q_OBJECT

public:
    explicit TFindInProjectDlg(QWidget* Parent = nullptr);
    ~TFindInProjectDlg() override;

    // Made when there is none, shown modally on ProjectFile, freed when it closes.
    static void ShowFindInProject(QWidget* Parent, const std::string& ProjectFile);

    // Shows the Find page for the project file.
    void SetProjectFile(const std::string& FileName);
    // Starts the search of the project for the text of edtFind.
    void SearchProject();
    bool Searching() const;
    bool Cancelled() const { return FCancelled; }
    // The page shown: 0 Find, 1 Searching, 2 Results.
    int PageIndex() const;
    // Makes every tick of the search read one step of Bytes at most, so that a test sees it stop
    // part of the way through a page.
    void SetTickBudget(size_t Bytes);

    void edtFindChange();
    void btnSearchClick();
    void btnCancelClick();
    void lvFoundInFilesChange(QTreeWidgetItem* Item);
    void sbtnOpenFileClick();
    void btnCloseClick();

    Ui::TFindInProjectDlg& Form() { return *ui; }

    // The path as the progress shows it: its middle left out so that it fits 180 pixels of the
    // default font.
    static std::string ShortenPath(const std::string& Path);

public slots:
    void done(int Result) override;

protected:
    void closeEvent(QCloseEvent* E) override;

private:
    void SearchStep();
    void ShowResults();
    void StopSearch();

    std::unique_ptr<Ui::TFindInProjectDlg> ui;
    std::unique_ptr<TProjectSearch> FSearch;
    QTimer* FStepTimer = nullptr;
    bool FCancelled = false;
    int FShownFile = 0;
    size_t FStepBytes;
    bool FOneStepPerTick = false;
};

// The Find in project window while it is open; none otherwise.
extern TFindInProjectDlg* FindInProjectDlg;
