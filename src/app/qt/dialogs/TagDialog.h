#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QAbstractButton;
class QPushButton;
class QSpinBox;
class QTableWidget;

// What every tag dialog shares: a window of fixed size, centred on the screen, whose "Ok" button
// ends it with result 1 (mrOk) and "Cancel" with result 2. The main window creates each dialog once
// and keeps it, so every field shows its last value again; on mrOk it inserts BuildTag's text.
class TTagDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TTagDialog(QWidget* Parent);

    // Shows the dialog modally; its result (mrOk, or mrCancel or 0 when it was cancelled or closed).
    int ShowModal();
    // The tag the fields describe. Reads only the controls and never fails.
    virtual std::string BuildTag() const = 0;

protected:
    // Called by each dialog once its form is set up: the buttons' results and the fixed size.
    // CenterOnScreen false keeps the place the form gives.
    void SetupButtons(QPushButton* Ok, QPushButton* Cancel, bool CenterOnScreen = true);
    void showEvent(QShowEvent* Event) override;
    // Runs a handler of the dialog's own controls; a failure is shown in a message box and goes
    // no further.
    void Guard(const std::function<void()>& Handler);
    // Connects a button's click to a handler, guarded.
    void Bind(QAbstractButton* Button, const std::function<void()>& Handler);

private:
    bool FCenterOnScreen = true;
};

// The field texts as the document takes them (code page text).
std::string FieldText(const QLineEdit* Edit);
std::string FieldText(const QComboBox* Combo);
// The lines of a memo; an empty memo has none, and a last line left empty by a final line break
// is not a line of its own.
std::vector<std::string> MemoLines(const QPlainTextEdit* Memo);
// A spin box's whole range, for the fields that have no bounds.
void SetUnbounded(QSpinBox* Spin);
