// The scenario runner's own contract: the exit code, the failing line and what it says.
#include <gtest/gtest.h>

#include <sstream>

#include "hosts/headless/scenario.h"
#include "platform/content/library.h"
#include "platform/services/settings.h"
#include "shell/game_classes.h"

namespace zt {
namespace {

// Runs short scripts against the shipped content and checks the exit code together with the exact
// last line of the transcript. Each case goes through the one parameterised body, which opens its
// own content library and builds its own registry and settings, so cases share no objects. The
// table mixes scripts whose expectations hold with ones that stop at a known line.
struct RunCase {
    const char* script;
    int exitCode;
    const char* lastLine;  // the transcript's final line
};

class ScenarioRunner : public ::testing::TestWithParam<RunCase> {};

TEST_P(ScenarioRunner, ReportsTheLineAndWhatWasSeen) {
    // Opened again for each case, so nothing a script does to the library object can reach another
    // case.
    auto opened = ContentLibrary::open(ZT_CONTENT_DIR);
    ASSERT_TRUE(opened) << opened.error();
    auto content = std::move(*opened);
    ClassRegistry classes;
    registerGameClasses(classes);
    Settings settings;
    std::ostringstream out;
    int rc = runScenario(GetParam().script, "t.scenario", classes, *content, settings, out);
    std::string transcript = out.str();
    // Starting at size - 2 skips the final newline, so the match is the newline before the last
    // line. A one-line transcript has none, and npos + 1 wraps to 0 and keeps it all.
    std::string last = transcript.substr(transcript.rfind('\n', transcript.size() - 2) + 1);
    EXPECT_EQ(rc, GetParam().exitCode) << transcript;
    EXPECT_EQ(last, std::string(GetParam().lastLine) + "\n") << transcript;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScenarioRunner,
    ::testing::Values(RunCase{"start\n# a comment\n\nexpect scene 01.Title\nwait 2\nexpect shown Title.startButton\n",
                              0, "t.scenario: all 2 expectations held"},
                      RunCase{"start\nexpect scene 02.Mode_Select\n", 1,
                              "t.scenario:2: FAILED: expected scene 02.Mode_Select, saw 01.Title"},
                      RunCase{"start\nexpect hidden Title.startButton\nwait 2\nexpect hidden Title.startButton\n", 1,
                              "t.scenario:4: FAILED: expected Title.startButton hidden, saw it shown"},
                      RunCase{"start\ntap Canvas/Start\n", 1,
                              "t.scenario:2: FAILED: cannot tap Canvas/Start: 'Canvas/Start' is hidden"},
                      RunCase{"prefs set k int 3\nstart\nexpect pref k 4\n", 1,
                              "t.scenario:3: FAILED: expected pref k = 4, saw 3"},
                      RunCase{"start\nexpect text \"Canvas/TitleText\n", 1, "t.scenario:2: FAILED: unclosed quote"},
                      RunCase{"start\nfly away\n", 1, "t.scenario:2: FAILED: unknown command 'fly'"},
                      RunCase{"frames 3\n", 1, "t.scenario:1: FAILED: the game has not started (use start)"},
                      RunCase{"start\nframes many\n", 1, "t.scenario:2: FAILED: 'many' is not a number"},
                      RunCase{"start\nexpect field LoadManager.nothing 1\n", 1,
                              "t.scenario:2: FAILED: LoadManager has no field 'nothing'"},
                      RunCase{"start\nwait 2\nexpect touchable Canvas/Start\nexpect errors 0\n", 0,
                              "t.scenario: all 2 expectations held"},
                      RunCase{"start\nframes 1\nexpect playing \"SoundManager/Title Bgm\"\n"
                              "expect silent SoundManager/Click\n",
                              0, "t.scenario: all 2 expectations held"},
                      RunCase{"start\nexpect touchable Canvas/Start\n", 1,
                              "t.scenario:2: FAILED: expected Canvas/Start touchable, but it is hidden"},
                      RunCase{"start QRScene\ncall QRDecodeTest.GotoNextScene Nowhere\nexpect errors 0\n", 1,
                              "t.scenario:3: FAILED: expected 0 error(s), saw \"no scene named 'Nowhere'\""}));

}  // namespace
}  // namespace zt
