#pragma once

// What the user palette's tests share: the palette file, the icon fixtures, the program's own icon
// set installed as the icon source, and a way to answer a modal window from inside its loop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "app/UserPalette.h"
#include "app/qt/ProgramIcons.h"
#include "platform/AppPaths.h"
#include "platform/FileSystem.h"
#include "platform/IconSource.h"
#include "platform/qt/QtIconSource.h"
#include "support/TestSandbox.h"

// The program's icon set (compiled into the program) and Qt's image readers as the icon source,
// for as long as it lives; the executable exists, so that its icon spec names a file.
class TProgramIcons {
public:
    TProgramIcons() : FSource(QString::fromLatin1(ProgramIconFolder))
    {
        if (!FileExists(AppPaths::ExeName()))
            TestSandbox::WriteFile("app/orvane", "#!/bin/sh\n");
        FPrevious = SetIconSourceBackend(&FSource);
    }
    ~TProgramIcons() { SetIconSourceBackend(FPrevious); }
    TProgramIcons(const TProgramIcons&) = delete;
    TProgramIcons& operator=(const TProgramIcons&) = delete;

private:
    QtIconSource FSource;
    IIconSource* FPrevious = nullptr;
};

inline std::string IconFixture(const std::string& Name) { return std::string(ORVANE_TEST_DATA "/icons/") + Name; }

inline void WritePaletteFile(const std::string& Text) { TestSandbox::WriteFile("app/orvane.vcl", Text); }
inline std::string PaletteBytes()
{
    return FileExists(PaletteFileName()) ? ReadFileBytes(PaletteFileName()) : std::string("<none>");
}

// Runs Body on the modal window that opens next, from inside its loop; Body must close it. Fails
// the test when no modal window opened.
class TWhenModal {
public:
    explicit TWhenModal(std::function<void(QWidget&)> Body) : FBody(std::move(Body))
    {
        // Tied to FContext: a window that never opened leaves no timer behind this object.
        QTimer::singleShot(0, &FContext, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                ADD_FAILURE() << "no modal window opened";
                return;
            }
            FSeen = true;
            FBody(*modal);
            if (QApplication::activeModalWidget() == modal) {
                ADD_FAILURE() << "the modal window was left open";
                modal->close();
            }
        });
    }
    ~TWhenModal() { EXPECT_TRUE(FSeen) << "no modal window was answered"; }
    TWhenModal(const TWhenModal&) = delete;
    TWhenModal& operator=(const TWhenModal&) = delete;

private:
    std::function<void(QWidget&)> FBody;
    bool FSeen = false;
    QObject FContext;
};

// A picture's pixel as 0xAARRGGBB, not premultiplied.
inline QRgb PixelAt(const QImage& Image, int X, int Y)
{
    return Image.convertToFormat(QImage::Format_ARGB32).pixel(X, Y);
}
