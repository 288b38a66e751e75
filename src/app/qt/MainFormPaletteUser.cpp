// The user palette: pages of buttons defined in the palette file, each button inserting its stored
// code at the caret. The pages follow the five built-in pages of the tag palette and are built
// again whenever the file changes through the Options dialog.
#include <QAction>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <exception>
#include <vector>

#include "MainForm.h"
#include "PaletteImages.h"
#include "app/UserPalette.h"
#include "platform/ProfileFile.h"
#include "platform/qt/QtText.h"
#include "ui_MainForm.h"

namespace {

// A page's tag: 1 for a user page, 0 (none) for the built-in ones.
constexpr const char* TagProperty = "Tag";
constexpr int UserPageTag = 1;
// The caption a user page was built for (its tab shows it with "&" doubled).
constexpr const char* CaptionProperty = "Caption";
// A user button's code as stored, with "#13#10", and its picture's index in the image list.
constexpr const char* CodeProperty = "Code";
constexpr const char* ImageIndexProperty = "ImageIndex";

bool IsUserPage(const QWidget* Page) { return Page && Page->property(TagProperty).toInt() == UserPageTag; }

// The tool bar of a user page: its first control.
QToolBar* PageToolBar(const QWidget* Page)
{
    const QObjectList& children = Page->children();
    for (QObject* child : children)
        if (auto* widget = qobject_cast<QWidget*>(child))
            return qobject_cast<QToolBar*>(widget);
    return nullptr;
}

std::string PageCaption(const QWidget* Page) { return Page->property(CaptionProperty).toByteArray().toStdString(); }

// Adding or removing a tab makes the tab bar measure all of its visible tabs again, each time:
// thousands of user pages would take the square of their number. While the bar is hidden and the
// pages worked on are hidden tabs, each change costs little; the bar lays the tabs out once when
// it is shown again.
class TTabBarBatch {
public:
    explicit TTabBarBatch(QTabWidget* Pages)
        : FPages(Pages), FBar(Pages->tabBar()), FWasHidden(FBar->isHidden())
    {
        FBar->hide();
    }
    ~TTabBarBatch()
    {
        for (const int index : FAdded)
            FBar->setTabVisible(index, true);
        if (!FWasHidden)
            FBar->show();
    }
    TTabBarBatch(const TTabBarBatch&) = delete;
    TTabBarBatch& operator=(const TTabBarBatch&) = delete;

    void Add(QWidget* Page, const QString& Title)
    {
        const int index = FPages->addTab(Page, Title);
        FBar->setTabVisible(index, false);
        FAdded.push_back(index);
    }
    // Removes and frees the pages Which picks, the last first.
    template <typename TWhich>
    void RemoveAll(TWhich Which)
    {
        for (int i = FPages->count() - 1; i >= 0; --i)
            if (Which(FPages->widget(i)))
                FBar->setTabVisible(i, false);
        for (int i = FPages->count() - 1; i >= 0; --i) {
            QWidget* page = FPages->widget(i);
            if (!Which(page))
                continue;
            FPages->removeTab(i);
            // The page owns its tool bar and the buttons on it.
            delete page;
        }
    }

private:
    QTabWidget* FPages;
    QTabBar* FBar;
    bool FWasHidden;
    std::vector<int> FAdded;
};

}  // namespace

void TfrmEditor::ClearUserPalette()
{
    TTabBarBatch(ui->pgctlHTML).RemoveAll(IsUserPage);
    if (imglstVCL.empty())
        imglstVCL.push_back(QIcon(DefaultPaletteImage()));
    imglstVCL.resize(1);
}

void TfrmEditor::BuildUserPalette()
{
    ClearUserPalette();
    // The file is read once for all the pages.
    const ProfileFile file(PaletteFileName());
    const std::vector<std::string> sections = ReadPalettePages(file);
    QTabWidget* palette = ui->pgctlHTML;
    TTabBarBatch batch(palette);
    for (const std::string& section : sections) {
        if (section.empty())
            continue;
        auto* page = new QWidget;
        page->setProperty(TagProperty, UserPageTag);
        page->setProperty(CaptionProperty, QByteArray::fromStdString(section));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSpacing(0);
        auto* bar = new QToolBar(page);
        bar->setIconSize(QSize(PaletteImageSize, PaletteImageSize));
        bar->setMovable(false);
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        layout->addWidget(bar);
        QString title = ToQString(section);
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        batch.Add(page, title);
    }
    for (int i = 0; i < palette->count(); ++i) {
        QWidget* page = palette->widget(i);
        if (IsUserPage(page))
            AddUserPaletteButtons(page, PageCaption(page), file);
    }
}

void TfrmEditor::AddUserPaletteButtons(QWidget* Page, const std::string& Section, const ProfileFile& File)
{
    const std::vector<TPaletteButton> buttons = ReadPaletteButtons(File, Section);
    QToolBar* bar = PageToolBar(Page);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const TPaletteButton& b = buttons[i];
        int image = 0;
        try {
            if (const std::optional<QImage> picture = PaletteSpecImage(b.Icon)) {
                imglstVCL.push_back(QIcon(QPixmap::fromImage(*picture)));
                image = static_cast<int>(imglstVCL.size()) - 1;
            }
        } catch (const std::exception&) {
            // An icon that cannot be taken leaves the button its plain picture.
        }
        auto* action = new QAction(Page);
        action->setObjectName(QString::fromLatin1(PaletteButtonName(Section, static_cast<int>(i) + 1)));
        // The hint is what the button says: as its tooltip, and in the tool bar's overflow menu.
        QString hint = ToQString(b.Button);
        action->setToolTip(hint);
        action->setText(hint.replace(QLatin1Char('&'), QLatin1String("&&")));
        action->setProperty(CodeProperty, QByteArray::fromStdString(b.Code));
        action->setProperty(ImageIndexProperty, image);
        action->setIcon(imglstVCL[static_cast<size_t>(image)]);
        connect(action, &QAction::triggered, this, [this, action] { Guard([&] { tbtnVCLClick(action); }); });
        if (bar)
            bar->addAction(action);
    }
}

void TfrmEditor::tbtnVCLClick(QAction* Sender)
{
    if (!Sender || !CurrentEditor())
        return;
    // The code goes after the selection; a "|" in it places the caret.
    InsertTag("", PaletteCodeText(Sender->property(CodeProperty).toByteArray().toStdString()));
}

int TfrmEditor::UserPaletteImageIndex(const std::string& Code) const
{
    int image = 0;
    const QTabWidget* palette = ui->pgctlHTML;
    for (int i = 0; i < palette->count(); ++i) {
        const QWidget* page = palette->widget(i);
        const QToolBar* bar = IsUserPage(page) ? PageToolBar(page) : nullptr;
        if (!bar)
            continue;
        for (const QAction* action : bar->actions())
            if (action->property(CodeProperty).toByteArray().toStdString() == Code)
                image = action->property(ImageIndexProperty).toInt();
    }
    return image;
}
