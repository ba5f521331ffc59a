// ShellExecuteA with stand-in openers on PATH: what counts as an opened URL.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/ShellCalls.h"

namespace {

class ShellExecute : public testing::Test {
protected:
    void SetUp() override {
        char szDir[] = "/tmp/morva-shell-XXXXXX";
        ASSERT_NE(mkdtemp(szDir), nullptr);
        m_dir = szDir;
        m_path = std::getenv("PATH");
        // Only the stand-in: the machine's own xdg-open must never run here.
        setenv("PATH", m_dir.c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", m_path.c_str(), 1);
        std::error_code error;
        std::filesystem::remove_all(m_dir, error);
    }

    // An xdg-open that runs the given shell lines and writes down its argument.
    void Opener(const std::string& body) {
        const std::string path = m_dir + "/xdg-open";
        std::ofstream(path) << "#!/bin/sh\nprintf '%s' \"$1\" > " << m_dir << "/url\n"
                            << body << "\n";
        chmod(path.c_str(), 0755);
    }

    std::string Opened() const {
        std::ifstream file(m_dir + "/url");
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    static intptr_t Open(const char* pszUrl) {
        return reinterpret_cast<intptr_t>(
            ShellExecuteA(nullptr, nullptr, pszUrl, nullptr, nullptr, SW_SHOWNORMAL));
    }

    std::string m_dir;
    std::string m_path;
};

TEST_F(ShellExecute, AnOpenerThatEndsWellOrKeepsRunningOpened) {
    Opener("exit 0");
    EXPECT_GT(Open("http://10.77.1.10/"), 32);
    EXPECT_EQ(Opened(), "http://10.77.1.10/");

    // A browser run in the foreground is not waited for.
    Opener("exec /bin/sleep 30 </dev/null >/dev/null 2>&1");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_GT(Open("http://a;b'$(x)/"), 32);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(Opened(), "http://a;b'$(x)/");  // one argument, read by no shell
}

TEST_F(ShellExecute, NoOpenerOrNoBrowserIsAFailure) {
    EXPECT_LE(Open("http://10.77.1.10/"), 32);  // no xdg-open on PATH

    Opener("echo 'xdg-open: no method available for opening' >&2; exit 3");
    EXPECT_LE(Open("http://10.77.1.10/"), 32);
    EXPECT_EQ(Opened(), "http://10.77.1.10/");
}

}  // namespace
