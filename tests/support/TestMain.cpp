#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "TestSandbox.h"

// Built twice: with ORVANE_TEST_QAPPLICATION for the test folders that show widgets (the
// application object on the offscreen platform, and the desktop's fonts installed once, as the
// program installs them), and without it for the Qt-free folders, whose binaries never load Qt.
#ifdef ORVANE_TEST_QAPPLICATION
#include <QApplication>

#include "editor/qt/QtFontBackend.h"
#endif

namespace {
class SandboxListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { TestSandbox::Enter(); }
    void OnTestEnd(const testing::TestInfo&) override { TestSandbox::Leave(); }
};
}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (test discovery at build or ctest time) must work without a display and
    // without touching any folder.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    // The sandbox comes first: the application object reads the XDG folders it sets.
    TestSandbox::EnterProcess();
#ifdef ORVANE_TEST_QAPPLICATION
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QApplication>(argc, argv);
    QtFontBackend::Install();
#endif
    testing::UnitTest::GetInstance()->listeners().Append(new SandboxListener);
    const int result = RUN_ALL_TESTS();
#ifdef ORVANE_TEST_QAPPLICATION
    app.reset();
#endif
    std::error_code ec;
    std::filesystem::remove_all(TestSandbox::Folder(), ec);
    return result;
}
