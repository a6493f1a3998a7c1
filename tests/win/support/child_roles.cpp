/*
 * Lets one executable run either its tests or a single child role, and checks from the parent's
 * side how a failing role ends. ExpectFatalEnd starts the executable again with a role, which
 * RunTestsOrChildRole picks up there, then finds the error box, dismisses it and reads the exit
 * code.
 */
#include "child_roles.h"

#include <gtest/gtest.h>

#include <cstring>

#include "child_process.h"
#include "windows_probe.h"

namespace testing_support {

int RunTestsOrChildRole(int argc, char** argv, int (*runChild)(const std::string& role)) {
    // The role is looked for before GoogleTest starts, so a child runs no tests. For "--child=a-b"
    // the callback gets "a-b".
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--child=", 8) == 0) return runChild(argv[i] + 8);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

std::string RoleTestName(const std::string& role) {
    std::string name = role;
    for (char& ch : name)
        if (ch == '-') ch = '_';
    return name;
}

void ExpectFatalEnd(const FatalCase& fatal, const std::vector<std::wstring>& environment) {
    ChildProcess child(OwnExecutable(), Wide(("--child=" + fatal.role).c_str()), environment);
    ASSERT_TRUE(child.started());
    const ErrorBox box = WaitForErrorBox(child.id(), 60000);
    ASSERT_NE(box.hwnd, nullptr) << "no error box; child exit " << (child.Wait(0) ? child.ExitCode() : 0);
    EXPECT_EQ(box.text, Wide((std::string("运行时出错!\r\n\r\n错误信息：") + fatal.messageUtf8 + "\r\n").c_str()));
    EXPECT_TRUE(box.hasStopIcon);
    EXPECT_EQ(box.buttonCount, 1);
    EXPECT_EQ(GetWindow(box.hwnd, GW_OWNER), nullptr);
    EXPECT_TRUE(child.Running()) << "the process waits for the box";
    DismissErrorBox(box);
    ASSERT_TRUE(child.Wait(20000));
    EXPECT_EQ(child.ExitCode(), -1);
}

}  // namespace testing_support
