#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

namespace Ui {
class TPickIconDlg;
}

// The icon picker: every icon of a file, numbered from 0; "Use" gives the chosen one as an icon
// entry (the file, a comma and the icon's number). It is created on first use and kept for the rest
// of the run, and every use starts afresh with PrepareIcons.
class TPickIconDlg : public QDialog {
    Q_OBJECT

public:
    explicit TPickIconDlg(QWidget* Parent = nullptr);
    ~TPickIconDlg() override;

    // PickIconDlg, created when there is none yet.
    static TPickIconDlg& Instance();

    // Clears the result and lists the icons of the entry's file; no icon is selected.
    void PrepareIcons(const std::string& Spec);
    // Lists the icons of FileName; a file that does not exist, or has no icon, lists none.
    void LoadIcons(const std::string& FileName);
    // The file whose icons are listed.
    const std::string& FileName() const { return FFileName; }

    // The result: empty, or the chosen icon's entry.
    std::string IconSpec;

    // ---- handlers bound by the form ------------------------------------------------------------
    void FormCreate();
    void sbtnOpenClick();
    void lvIconsChange();
    void btnUseClick();
    void btnCloseClick();

    // The open dialog's settings.
    static constexpr const char* OpenIconDlgFilter =
        "All supported files|*.exe;*.dll;*.ico|Program files|*.exe|Libraries|*.dll|Icon files|*.ico|All files|*.*";

protected:
    void showEvent(QShowEvent* E) override;

private:
    void Guard(const std::function<void()>& Handler);
    void ShowFileName(const std::string& FileName);

    std::unique_ptr<Ui::TPickIconDlg> ui;
    std::string FFileName;
};

// The icon picker once it has been used; none before.
extern TPickIconDlg* PickIconDlg;
