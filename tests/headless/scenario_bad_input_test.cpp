// Bad scenario lines: each row a script and the transcript's last line. A number that is not
// decimal, has trailing text, or does not fit where it goes fails its line (never a silent
// conversion), simulated time is capped, and `reply ... body TEXT` delivers any body literally.
#include <gtest/gtest.h>

#include <sstream>

#include "hosts/headless/scenario.h"
#include "platform/content/library.h"
#include "platform/services/settings.h"
#include "shell/game_classes.h"

namespace zt {
namespace {

// Plays short scripts through runScenario and compares the exit code and the final transcript line
// with the pair each row expects. rows() builds the table, the suite instantiation at the end
// turns each entry into a test of its own, and the single parameterised body plays it. Scripts
// that must pass stand beside scripts that must fail, so a limit can be pinned from both sides.
// The opened content is shared by the rows run in one process, while the class registry, the
// settings and the output are built anew for each.
struct ScenarioRow {
    const char* what;
    // Owned text rather than a literal pointer, because some rows join kAtModeSelect with lines of
    // their own.
    std::string script;
    int exitCode;
    // Written without the closing newline; the test adds it before comparing.
    const char* lastLine;
};

const std::string kAtModeSelect =
    "prefs clear\nprefs set ARTest string True\nstart\nreply POST release/release_check_quillbrook.php 1\n"
    "wait 2\ntap Canvas/Start\nexpect scene 02.Mode_Select\nframes 1\n";

// The number after "t.scenario:" counts script lines from 1, so "start\nframes 1e30\n" fails at 2.
// Two messages divide the bad numbers: text that does not parse, such as 0x23 or 3abc, "is not a
// number", while 1e30 parses and is then refused for its range. -0.9 and 0.5 matter because a
// plain cast would turn both into 0, and "expect errors 0" holds on a clean start.
std::vector<ScenarioRow> rows() {
    // Limits are tried at their edge: 18446744073709551615 is the largest 64-bit seed and passes,
    // one more fails; 2147483648 is one more than a 32-bit int holds. The two waits of 14000 and
    // 1000 s are each below the 14400 s cap, but their sum of 15000 is not, so the total is what
    // counts; 432000 frames over 14400 s makes 30 frames a second. In the row with "expect ran"
    // before "expect count ran", the first expectation uses up the run, so the second sees 0.
    return {
        {"a seed beyond 64 bits", "seed 1e30\n", 1,
         "t.scenario:1: FAILED: the seed must be a whole number in range, got 1e30"},
        {"a negative seed", "seed -1\n", 1, "t.scenario:1: FAILED: the seed must be a whole number in range, got -1"},
        {"a hexadecimal seed", "seed 0x23\n", 1, "t.scenario:1: FAILED: '0x23' is not a number"},
        {"the largest seed", "seed 18446744073709551615\nstart\nexpect scene 01.Title\n", 0,
         "t.scenario: all 1 expectations held"},
        {"a seed one past 64 bits", "seed 18446744073709551616\n", 1,
         "t.scenario:1: FAILED: the seed must be a whole number in range, got 18446744073709551616"},
        {"expect errors 1e30", "start\nexpect errors 1e30\n", 1,
         "t.scenario:2: FAILED: the number of errors must be a whole number in range, got 1e30"},
        {"expect errors beyond 64 bits", "start\nexpect errors 18446744073709551616\n", 1,
         "t.scenario:2: FAILED: the number of errors must be a whole number in range, got 18446744073709551616"},
        {"expect errors 0.5", "start\nexpect errors 0.5\n", 1,
         "t.scenario:2: FAILED: the number of errors must be a whole number in range, got 0.5"},
        {"expect errors -0.9", "start\nexpect errors -0.9\n", 1,
         "t.scenario:2: FAILED: the number of errors must be a whole number in range, got -0.9"},
        {"expect errors 0 holds on a clean start", "start\nexpect errors 0\n", 0,
         "t.scenario: all 1 expectations held"},
        {"trailing text after a number", "start\nframes 3abc\n", 1, "t.scenario:2: FAILED: '3abc' is not a number"},
        {"an int preference beyond 32 bits", "prefs set k int 2147483648\n", 1,
         "t.scenario:1: FAILED: an int preference must be a whole number in range, got 2147483648"},
        {"a fractional int preference", "prefs set k int 1.5\n", 1,
         "t.scenario:1: FAILED: an int preference must be a whole number in range, got 1.5"},
        {"a float preference beyond float range", "prefs set k float 1e39\n", 1,
         "t.scenario:1: FAILED: a float preference is out of range: 1e39"},
        {"frames 1e30", "start\nframes 1e30\n", 1,
         "t.scenario:2: FAILED: the number of frames must be a whole number in range, got 1e30"},
        {"a fraction of a frame", "start\nframes 2.5\n", 1,
         "t.scenario:2: FAILED: the number of frames must be a whole number in range, got 2.5"},
        {"wait 1e9", "start\nwait 1e9\n", 1, "t.scenario:2: FAILED: a wait longer than 14400 s"},
        {"waits adding up past the cap", "start\nwait 14000\nwait 1000\n", 1,
         "t.scenario:3: FAILED: the scenario would play longer than its cap of 14400 s (432000 frames)"},
        {"a negative wait", "start\nwait -1\n", 1, "t.scenario:2: FAILED: a negative wait"},
        {"expect vibrated 1e30", "start\nexpect vibrated 1e30\n", 1,
         "t.scenario:2: FAILED: the number of vibrations must be a whole number in range, got 1e30"},
        {"set an int field out of range", "start\nframes 1\nset LoadManager.myDis 1e39\n", 1,
         "t.scenario:3: FAILED: LoadManager.myDis: the number is out of range: '1e39'"},
        {"set an int field beyond int range", "start 05.GPS\nframes 1\nset Canvas/Background#Image.order 1e10\n", 1,
         "t.scenario:3: FAILED: Canvas/Background#Image.order: expected a whole number in range, got '1e10'"},
        {"set an int field to a fraction", "start 05.GPS\nframes 1\nset Canvas/Background#Image.order 2.5\n", 1,
         "t.scenario:3: FAILED: Canvas/Background#Image.order: expected a whole number in range, got '2.5'"},
        {"fix abc def", "start\nfix abc def\n", 1, "t.scenario:2: FAILED: 'abc' is not a number"},
        {"fix with empty words", "start\nfix \"\" \"\"\n", 1, "t.scenario:2: FAILED: '' is not a number"},
        {"heading with junk", "start\nheading 12deg\n", 1, "t.scenario:2: FAILED: '12deg' is not a number"},
        {"a heading beyond float range", "start\nheading 1e300\n", 1,
         "t.scenario:2: FAILED: the heading is out of range: 1e300"},
        {"a broken device's fix is still a reading", "start\nfix nan nan\nfix inf 0\nexpect scene 01.Title\n", 0,
         "t.scenario: all 1 expectations held"},
        {"reply ... error fails the request",
         kAtModeSelect + "reply GET /ping error\nframes 1\nexpect shown Canvas/Offline\n", 0,
         "t.scenario: all 2 expectations held"},
        {"reply ... body error delivers the word",
         kAtModeSelect + "reply GET /ping body error\nframes 1\nexpect hidden Canvas/Offline\n", 0,
         "t.scenario: all 2 expectations held"},
        {"reply with a fifth word that is not body", "reply GET /ping x y\n", 1,
         "t.scenario:1: FAILED: usage: reply METHOD PATH BODY|error | reply METHOD PATH body TEXT"},
        {"a fix with a negative accuracy", "start\nfix 35.19 129.04 accuracy -1\n", 1,
         "t.scenario:2: FAILED: the accuracy must be 0 or more metres, got -1"},
        {"a fix with a fourth word that is not accuracy", "start\nfix 35.19 129.04 within 5\n", 1,
         "t.scenario:2: FAILED: usage: fix LAT LON [accuracy METRES]"},
        {"a compass that is neither none nor on", "compass off\n", 1, "t.scenario:1: FAILED: usage: compass none|on"},
        {"a camera state the format has not", "camera broken\n", 1,
         "t.scenario:1: FAILED: usage: camera refused|missing|on"},
        {"a tap three times", "start\nframes 60\ntap Canvas/Start thrice\n", 1,
         "t.scenario:3: FAILED: usage: tap NAME [twice]"},
        {"a count of runs without its number", "start\nexpect count ran Start\n", 1,
         "t.scenario:2: FAILED: usage: expect not ran BLOCK | expect not opened TEXT | expect count ran BLOCK N"},
        {"a count of runs that is no whole number", "start\nexpect count ran Start 1.5\n", 1,
         "t.scenario:2: FAILED: the number of runs must be a whole number in range, got 1.5"},
        {"a block that ran, expected not to",
         "start AR_Rabbit\nframes 1\ntap \"Canvas/OX Btn\"\nexpect not ran \"OX Quiz\"\n", 1,
         "t.scenario:4: FAILED: expected no run of \"OX Quiz\", saw 1"},
        {"a block counted since the previous expectation naming it",
         "start AR_Rabbit\nframes 1\ntap \"Canvas/OX Btn\"\nexpect ran \"OX Quiz\"\nexpect count ran \"OX Quiz\" 1\n",
         1, "t.scenario:5: FAILED: expected OX Quiz to run 1 time(s), saw 0"},
        {"a content change after start", "start\ncontent course.json /minPointGapMetres 3\n", 1,
         "t.scenario:2: FAILED: content is changed before start"},
        {"a content change the content check refuses", "content course.json /minPointGapMetres -1\n", 1,
         "t.scenario:1: FAILED: the content check refuses the change: MissionModeGPS: course.json: course: field "
         "'minPointGapMetres': must be more than 0 metres (and 1 more)"},
        {"a content change to a file the list does not name", "content nothing.json /a 1\n", 1,
         "t.scenario:1: FAILED: nothing.json: no scene file or data document of the scene list"},
        {"a content change to a place the file does not have", "content course.json /stations/99/x 1\n", 1,
         "t.scenario:1: FAILED: course.json: '/stations/99/x': there is no such value"},
        {"a scan while the scanner is closed is dropped",
         "start 04.Stage_AR\nframes 1\nscan rabbit1\ntap QR\nframes 2\nexpect scene QRScene\nexpect not opened "
         "/forms/\n",
         0, "t.scenario: all 2 expectations held"},
        {"a scan kept until the scanner runs, with queued",
         "setting form.rabbit1 https://forms.zoo.test/forms/rabbit1\nstart 04.Stage_AR\nframes 1\nscan rabbit1 "
         "queued\ntap QR\nframes 2\nexpect opened /forms/rabbit1\n",
         0, "t.scenario: all 1 expectations held"},
    };
}

// Empty on purpose: it only ties the row type to GetParam(), and no state passes between rows
// through it.
class ScenarioBadInput : public ::testing::TestWithParam<ScenarioRow> {};

// Rows with exit code 0 go through here too, and for them the last line is the count of
// expectations that held.
TEST_P(ScenarioBadInput, FailsItsLineWithAClearMessage) {
    // Static, so the content is opened once per process and not for every row. If opening fails,
    // each row stops at the assertion below, before anything dereferences the result.
    static auto opened = ContentLibrary::open(ZT_CONTENT_DIR);
    ASSERT_TRUE(opened) << opened.error();
    // The move happens once, when this static is first initialised. From then on the content must
    // be reached through this variable, since opened has given its value away.
    static auto content = std::move(*opened);
    ClassRegistry classes;
    registerGameClasses(classes);
    // A fresh object per row keeps a value that one script sets, such as form.rabbit1, out of the
    // next row.
    Settings settings;
    std::ostringstream out;
    // The name passed here is the prefix of every expected last line; changing it means changing
    // the whole table.
    int rc = runScenario(GetParam().script, "t.scenario", classes, *content, settings, out);
    std::string transcript = out.str();
    // The search starts at the second to last character to skip the newline that ends the
    // transcript. For "a\nb\n" it finds index 1 and leaves "b\n". With a single line nothing is
    // found, and npos + 1 wraps to 0, which takes the whole text. An empty transcript gives an
    // empty string, and the comparison below fails.
    std::string last = transcript.substr(transcript.rfind('\n', transcript.size() - 2) + 1);
    // Not an assertion that stops the test, so a wrong exit code still lets the last line be
    // compared; the full transcript is printed to show where the script went astray.
    EXPECT_EQ(rc, GetParam().exitCode) << GetParam().what << "\n" << transcript;
    EXPECT_EQ(last, std::string(GetParam().lastLine) + "\n") << GetParam().what;
}

// Test names may hold only letters, digits and underscores, so the index is used instead of the
// free text in what. A row inserted in the middle renumbers those after it, which matters to
// filters that name a row.
INSTANTIATE_TEST_SUITE_P(Table, ScenarioBadInput, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return "row" + std::to_string(info.index); });

}  // namespace
}  // namespace zt
