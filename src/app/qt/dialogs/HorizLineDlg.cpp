/*
 * Builds a horizontal line tag from alignment, shading, size and an optional colour. The
 * constructor fills the colour box from a fixed table, and BuildTag reads the choice back as a
 * colour value, so entries with the same value, such as Gray and Dark gray, give the same tag.
 */
#include "HorizLineDlg.h"

#include "app/SnipUtil.h"
#include "app/dialogs/TagBuilders.h"
#include "ui_HorizLineDlg.h"

QPointer<THorizLineDlg> HorizLineDlg;

namespace {

// The colours every browser shows as they are, each with the value written for it.
constexpr const char* SafeColors[][2] = {
    {"Aqua", "#00FFFF"},       {"Black", "#000000"},     {"Blue", "#0000FF"},    {"Dark gray", "#808080"},
    {"Fuchsia", "#FF00FF"},    {"Gray", "#808080"},      {"Green", "#008000"},   {"Lime green", "#00FF00"},
    {"Light Gray", "#C0C0C0"}, {"Maroon", "#800000"},    {"Navy blue", "#000080"}, {"Olive green", "#808000"},
    {"Purple", "#800080"},     {"Red", "#FF0000"},       {"Silver", "#C0C0C0"},  {"Teal", "#008080"},
    {"White", "#FFFFFF"},      {"Yellow", "#FFFF00"},
};

}  // namespace

THorizLineDlg::THorizLineDlg(QWidget* Parent) : TTagDialog(Parent), ui(std::make_unique<Ui::THorizLineDlg>())
{
    ui->setupUi(this);
    SetupButtons(ui->btnOk, ui->btnCancel);
    SetUnbounded(ui->sedtWidth);
    SetUnbounded(ui->sedtHeight);
    // Set before the items are added, so AddColor puts each one in its place by name: Light Gray
    // comes before Lime green, although the table has them the other way round.
    ui->ccColors->SetSortBy(ccsText);
    ui->ccColors->clear();
    for (const auto& color : SafeColors)
        ui->ccColors->AddColor(color[0], HtmlToColor(color[1]));
    ui->ccColors->setCurrentIndex(-1);
}

THorizLineDlg::~THorizLineDlg() = default;

std::string THorizLineDlg::BuildTag() const
{
    THorizLineFields fields;
    fields.Centered = ui->cbxCentered->isChecked();
    fields.NoShade = ui->cbxNoShade->isChecked();
    fields.Width = ui->sedtWidth->value();
    fields.Size = ui->sedtHeight->value();
    // With no selection GetSelectedColor returns -1, so the index is tested first and Color keeps
    // its default.
    if (ui->ccColors->currentIndex() >= 0)
        fields.Color = ui->ccColors->GetSelectedColor();
    return BuildHorizLineTag(fields);
}
