#include "GotoForm.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>

#include "MainForm.h"
#include "editor/qt/CodeEditWidget.h"
#include "ui_GotoForm.h"

TfrmGoto* frmGoto = nullptr;

TfrmGoto::TfrmGoto(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TfrmGoto>())
{
    ui->setupUi(this);
    // A dialog border: the window keeps the size of its form.
    setFixedSize(size().expandedTo(minimumSizeHint()));
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui->Button1, &QPushButton::clicked, this, &TfrmGoto::Button1Click);
}

TfrmGoto::~TfrmGoto()
{
    if (frmGoto == this)
        frmGoto = nullptr;
}

void TfrmGoto::ShowGoto(QWidget* Parent)
{
    if (!frmGoto)
        frmGoto = new TfrmGoto(Parent);
    QPointer<TfrmGoto> form = frmGoto;
    form->exec();
    // A window closed by its own means frees itself; one that went by a rejection alone goes now.
    if (form)
        form->close();
}

QSpinBox* TfrmGoto::SpinEdit() const { return ui->SpinEdit1; }

void TfrmGoto::showEvent(QShowEvent* E)
{
    QDialog::showEvent(E);
    if (!E->spontaneous())
        FormShow();
}

void TfrmGoto::FormShow()
{
    // Centred on the screen, not on the main window.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    ui->SpinEdit1->setFocus();
    ui->SpinEdit1->selectAll();
}

void TfrmGoto::Button1Click()
{
    ui->SpinEdit1->interpretText();
    if (frmEditor) {
        if (TCustomCodeEdit* editor = frmEditor->CurrentEditor())
            editor->SetCaretY(ui->SpinEdit1->value());
    }
    close();
    if (frmEditor)
        if (CodeEditWidget* widget = frmEditor->CurrentEditorWidget())
            widget->setFocus();
}
