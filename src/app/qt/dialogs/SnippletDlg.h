#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

namespace Ui {
class TSnippletDlg;
}

// The palette item editor: one user palette button's caption (its hint), its code and its icon
// entry, with a preview of the icon. "Load icon..." picks the icon from a file's icons. The caller
// creates it for one edit, fills it, shows it modally and reads it back on OK.
class TSnippletDlg : public QDialog {
    Q_OBJECT

public:
    explicit TSnippletDlg(QWidget* Parent = nullptr);
    ~TSnippletDlg() override;

    void SetComponent(const std::string& Caption, const std::string& Code, const std::string& IconSpec);
    void GetComponent(std::string& Caption, std::string& Code, std::string& IconSpec) const;

    // Draws the preview: the icon the entry names on the button face. An entry whose number is not
    // (yet) a number, or that names no icon, shows the button face alone and reports nothing.
    void DrawIcon();
    void edtIconChange();
    void btnLoadIconClick();

protected:
    void showEvent(QShowEvent* E) override;

private:
    void Guard(const std::function<void()>& Handler);

    std::unique_ptr<Ui::TSnippletDlg> ui;
};
