#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>

#include "TestSandbox.h"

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

    TestSandbox::EnterProcess();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QApplication>(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new SandboxListener);
    const int result = RUN_ALL_TESTS();
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(TestSandbox::Folder(), ec);
    return result;
}
