#pragma once

#include <QDialog>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QRadioButton;
namespace Ui {
class TTextSearchDialog;
}

// The search dialog: the text to search for with its history, four options and the direction.
// It is created for one use; its owner fills it before showing it and reads it back after OK.
// Closing it with OK first moves each non-empty combo text to the top of its own history.
class TTextSearchDialog : public QDialog {
    Q_OBJECT

public:
    explicit TTextSearchDialog(QWidget* Owner);
    ~TTextSearchDialog() override;

    bool SearchBackwards() const;
    void SetSearchBackwards(bool Value);
    bool SearchCaseSensitive() const;
    void SetSearchCaseSensitive(bool Value);
    bool SearchWholeWords() const;
    void SetSearchWholeWords(bool Value);
    bool SearchFromCursor() const;
    void SetSearchFromCursor(bool Value);
    bool SearchSelectedOnly() const;
    void SetSearchSelectedOnly(bool Value);
    std::string SearchText() const;
    void SetSearchText(const std::string& Value);
    // The first ten items joined by CR LF; writing replaces the items by the value's lines.
    std::string SearchTextHistory() const;
    void SetSearchTextHistory(const std::string& Value);

    void done(int Result) override;

    // A combo box's history and its top, shared with the replace dialog.
    static std::string ComboHistory(const QComboBox& Combo);
    static void SetComboHistory(QComboBox& Combo, const std::string& Value);
    static void MoveTextToHistoryTop(QComboBox& Combo);
    // The combo box's text is used as typed, never completed from its items.
    static void UseTypedText(QComboBox& Combo);

protected:
    // For a derived dialog that sets up its own form, then calls BindControls.
    struct TOwnForm {};
    TTextSearchDialog(QWidget* Owner, TOwnForm);
    // Finds the controls both dialogs share by their names, and gives the window its fixed size.
    void BindControls();
    // The histories to update when the dialog is closed with OK.
    virtual void MoveTextsToHistory();
    void showEvent(QShowEvent* E) override;

private:
    std::unique_ptr<Ui::TTextSearchDialog> ui;
    QComboBox* cbSearchText = nullptr;
    QCheckBox* cbSearchCaseSensitive = nullptr;
    QCheckBox* cbSearchWholeWords = nullptr;
    QCheckBox* cbSearchFromCursor = nullptr;
    QCheckBox* cbSearchSelectedOnly = nullptr;
    QRadioButton* rbSearchForward = nullptr;
    QRadioButton* rbSearchBackward = nullptr;
};
