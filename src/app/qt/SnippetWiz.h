#pragma once

#include <QDialog>
#include <memory>
#include <string>

namespace Ui {
class TSnippetWiz;
}

// The snippet recovery wizard: four pages (welcome, the page to read, the block to recover and the
// file to write, finish) that turn one marker block of a page back into a snippet file. It frees
// itself when it closes, so every use starts on the first page with empty fields.
class TSnippetWiz : public QDialog {
    Q_OBJECT

public:
    explicit TSnippetWiz(QWidget* Parent = nullptr);
    ~TSnippetWiz() override;

    // Creates frmSnippetWiz when there is none and shows it modally; the save dialog starts in
    // SnippetFolder. Afterwards WizardOutputFile names the file written, if any.
    static void ShowWizard(QWidget* Parent, const std::string& SnippetFolder);

    // The save dialog's folder.
    std::string SaveFolder;
    int PageIndex() const;

public slots:
    void FormCreate();
    void btnBackClick();
    void btnNextClick();
    void btnCloseClick();
    // Browse for the page.
    void SpeedButton1Click();
    // Choose the output file.
    void sbtnSaveAsClick();
    void edtFilenameChange();
    void edtOutputChange();

public:
    void UpdateWizardButtons();
    void CheckSnippetFile();

    static const char* OpenDialogFilter();

private:
    std::unique_ptr<Ui::TSnippetWiz> ui;
};

// The wizard while it is open; none otherwise.
extern TSnippetWiz* frmSnippetWiz;
// The file the last wizard wrote; emptied when a wizard is created.
extern std::string WizardOutputFile;
