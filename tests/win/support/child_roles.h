#pragma once
// Test executables that also play child roles: the executable starts itself
// again with --child=<role>, for whatever ends the process (fatal errors, the
// end of a run).

#include <ostream>
#include <string>
#include <vector>

namespace testing_support {

// main() of such an executable: runs the role given with --child=, or the tests.
int RunTestsOrChildRole(int argc, char** argv, int (*runChild)(const std::string& role));

// A role as a test name: letters, digits and underscores.
std::string RoleTestName(const std::string& role);

// A child role that ends in the fatal error `messageUtf8`.
struct FatalCase {
    std::string role;
    const char* messageUtf8;
};
inline void PrintTo(const FatalCase& fatal, std::ostream* os) { *os << fatal.role; }

// Starts this executable in `role` and checks the fatal end as a user sees
// it: the error box without owner, captioned "错误", with the stop icon, OK
// alone and the message's text; the process waiting for it; exit code -1
// once it is dismissed.
void ExpectFatalEnd(const FatalCase& fatal, const std::vector<std::wstring>& environment = {});

}  // namespace testing_support
