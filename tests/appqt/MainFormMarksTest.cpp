#include <QImage>

#include "MainWindowFixture.h"
#include "editor/qt/CodeEditWidget.h"
#include "editor/qt/QtBookmarkImages.h"

namespace {

class MainFormMarks : public MainWindowFixture {
protected:
    // The pixels of Colour in the gutter of Line, as the document's editor shows it.
    static int GutterPixels(CodeEditWidget& Widget, int Line, QRgb Colour)
    {
        const QImage shot = Widget.grab().toImage();
        const TCustomCodeEdit& edit = Widget.Editor();
        const QPoint origin = Widget.viewport()->mapTo(&Widget, QPoint());
        int n = 0;
        for (int y = 0; y < edit.LineHeight(); ++y)
            for (int x = 0; x < edit.PaintedGutterWidth(); ++x)
                n += (shot.pixel(origin + QPoint(x, (Line - edit.TopLine()) * edit.LineHeight() + y)) | 0xFF000000) ==
                     (Colour | 0xFF000000);
        return n;
    }
};

const QRgb SnippetFrame = qRgb(0x20, 0x60, 0xC0);
const QRgb BookmarkFrame = qRgb(0x00, 0x80, 0x80);

}  // namespace

// Every document's gutter draws its marks from the main window's bookmark images: a code-snippet
// file opened as a document shows the snippet mark (image 12) on its first line, and a bookmark
// the user sets shows its numbered glyph.
TEST_F(MainFormMarks, DocumentsDrawTheirMarksFromTheBookmarkImages)
{
    Start({TestSandbox::WriteFile("top.bcn", "<!--Snippet: Top-->\r\n<b>x</b>\r\n")});
    CodeEditWidget* widget = W().CurrentEditorWidget();
    ASSERT_NE(widget, nullptr);
    TCustomCodeEdit& edit = widget->Editor();
    const IBookmarkImages* images = edit.BookMarkOptions().BookmarkImages();
    ASSERT_NE(images, nullptr);
    EXPECT_GE(images->Count(), 13);
    ASSERT_EQ(edit.Marks().Count(), 1);
    EXPECT_FALSE(edit.Marks().Items(0)->InternalImage());

    EXPECT_GT(GutterPixels(*widget, 1, SnippetFrame), 20);
    EXPECT_EQ(GutterPixels(*widget, 2, SnippetFrame), 0);

    edit.SetBookMark(2, 1, 2);
    EXPECT_GT(GutterPixels(*widget, 2, BookmarkFrame), 20);

    // Every document gets the same images.
    W().OpenDocumentTab("Untitled", true);
    ASSERT_EQ(W().DocumentCount(), 2);
    EXPECT_EQ(W().CurrentEditor()->BookMarkOptions().BookmarkImages(), images);
}
