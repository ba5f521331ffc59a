// The console's code page that morva-find switches to UTF-8 is put back however the
// program ends. Wine gives a test no console whose code page could be read back, so the
// system calls are recorded through the seam.
#include <gtest/gtest.h>

#include <vector>

#include "platform/os/windows/ConsoleCodePage.h"

namespace {

struct Recorded {
    UINT nCodePage = 850;
    std::vector<UINT> sets;
    void (*pfnExit)() = nullptr;
    PHANDLER_ROUTINE pfnControl = nullptr;
};
Recorded* g_pRecorded = nullptr;

class ConsoleCodePage : public testing::Test {
protected:
    ConsoleCodePage() : m_saved(platform::ConsoleCodePageCallsInUse()) {
        g_pRecorded = &m_recorded;
        platform::ConsoleCodePageCallsInUse() = {
            [] { return g_pRecorded->nCodePage; },
            [](UINT nCodePage) {
                g_pRecorded->sets.push_back(nCodePage);
                g_pRecorded->nCodePage = nCodePage;
                return true;
            },
            [](void (*pfnRestore)()) { g_pRecorded->pfnExit = pfnRestore; },
            [](PHANDLER_ROUTINE pfnHandler) { g_pRecorded->pfnControl = pfnHandler; }};
    }
    ~ConsoleCodePage() override { platform::ConsoleCodePageCallsInUse() = m_saved; }

    Recorded m_recorded;
    platform::ConsoleCodePageCalls m_saved;
};

TEST_F(ConsoleCodePage, CtrlCPutsTheCodePageBackAndLetsTheProgramEnd) {
    platform::SwitchConsoleToUtf8();
    ASSERT_NE(m_recorded.pfnControl, nullptr);
    ASSERT_NE(m_recorded.pfnExit, nullptr);
    EXPECT_EQ(m_recorded.nCodePage, UINT{CP_UTF8});
    EXPECT_FALSE(m_recorded.pfnControl(CTRL_C_EVENT));
    EXPECT_EQ(m_recorded.sets, (std::vector<UINT>{CP_UTF8, 850}));
    m_recorded.pfnExit();  // once put back, the exit has nothing left to do
    EXPECT_EQ(m_recorded.sets.size(), 2u);
}

TEST_F(ConsoleCodePage, ExitPutsItBackAndAUtf8ConsoleIsLeftAlone) {
    m_recorded.nCodePage = 1252;
    platform::SwitchConsoleToUtf8();
    ASSERT_NE(m_recorded.pfnExit, nullptr);
    m_recorded.pfnExit();
    EXPECT_EQ(m_recorded.nCodePage, 1252u);

    Recorded utf8;
    utf8.nCodePage = CP_UTF8;
    g_pRecorded = &utf8;
    platform::SwitchConsoleToUtf8();
    EXPECT_TRUE(utf8.sets.empty());
    EXPECT_EQ(utf8.pfnExit, nullptr);
}

}  // namespace
