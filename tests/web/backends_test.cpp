// The web host's device services, built natively against a recording stand-in for the page.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "hosts/web/backends.h"
#include "hosts/web/bridge.h"
#include "hosts/web/page_text.h"
#include "platform/services/entered_text.h"

namespace {
std::map<std::string, std::string> storage;  // the page's localStorage, game keys only
std::vector<std::string> calls;
// What zt_js_open answers next. A test sets it to 0 to play a browser that blocked the pop-up.
int openResult = 1;
}  // namespace

extern "C" {
// Builds the JSON text by hand, without escaping, so keys and values used in these tests must hold
// no quote or backslash. The buffer comes from malloc and nothing here frees it: it passes to the
// caller.
char* zt_js_prefs_load() {
    std::string s = "{";
    // The size is 1 while only the brace is there, so the comma starts with the second entry:
    // {"c":"i:-7","d":"s:"}. The map gives the keys in sorted order.
    for (auto& [k, v] : storage) s += (s.size() > 1 ? "," : "") + ("\"" + k + "\":\"" + v + "\"");
    s += "}";
    char* p = static_cast<char*>(std::malloc(s.size() + 1));
    // The extra byte copies the ending NUL, which the reader of a C string needs.
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}
void zt_js_prefs_set(const char* k, const char* v) { storage[k] = v; }
void zt_js_prefs_remove(const char* k) { storage.erase(k); }
void zt_js_prefs_clear() { storage.clear(); }
// Only records the request. No reply comes by itself: the test plays the page's answer by calling
// finished() with the same id.
void zt_js_http(int id, int post, const char* url) {
    calls.push_back("http " + std::to_string(id) + (post ? " POST " : " GET ") + url);
}
void zt_js_geo(int on) { calls.push_back(on ? "geo on" : "geo off"); }
void zt_js_compass(int on) { calls.push_back(on ? "compass on" : "compass off"); }
void zt_js_vibrate() { calls.push_back("vibrate"); }
void zt_js_qr(int c) { calls.push_back("qr " + std::to_string(c)); }
int zt_js_open(const char* url) {
    calls.push_back(std::string("open ") + url);
    return openResult;
}
// The loop mark is added only when the flag is set, so a stop and a play without loop end with the
// clip name.
void zt_js_audio(int play, const char* source, const char* clip, int loop) {
    calls.push_back(std::string(play ? "play " : "stop ") + source + " " + clip + (loop ? " loop" : ""));
}
}

namespace zt {
namespace {

class WebBackends : public ::testing::Test {
protected:
    void SetUp() override {
        storage.clear();
        calls.clear();
        openResult = 1;
    }
};

TEST_F(WebBackends, PreferencesAreStoredTypedAtOnceAndReadBackAfterAReload) {
    WebPrefs p;
    p.loadAll();
    p.setString("Rabbit Clear", "True");
    EXPECT_EQ(storage["Rabbit Clear"], "s:True");  // stored before the call returned
    p.setInt("ARWaring", 1);
    p.setFloat("Mission Time", 83.25f);
    WebPrefs again;
    again.loadAll();
    EXPECT_EQ(again.getString("Rabbit Clear"), "True");
    EXPECT_EQ(again.getInt("ARWaring"), 1);
    // 83.25 has an exact float form, so the trip through text has no rounding to hide.
    EXPECT_FLOAT_EQ(again.getFloat("Mission Time"), 83.25f);
    EXPECT_EQ(again.getInt("Rabbit Clear"), 0) << "a key read as another type reads as missing";
    EXPECT_EQ(again.getString("ARWaring"), "");
    EXPECT_FALSE(again.hasKey("Panda_Game1"));
    again.deleteKey("ARWaring");
    EXPECT_EQ(storage.count("ARWaring"), 0u);
    again.deleteAll();
    EXPECT_TRUE(storage.empty());
    // The object loaded its values earlier, so this checks that its own view was emptied along
    // with the page's storage.
    EXPECT_FALSE(again.hasKey("Rabbit Clear"));
}

TEST_F(WebBackends, StoredValuesOfUnknownShapeAreIgnored) {
    // An unknown type letter, no separator, a negative int and an empty string. The last is a real
    // value, so its key must exist although its text is empty, unlike the first two, which read as
    // missing.
    storage = {{"a", "x:1"}, {"b", "nocolon"}, {"c", "i:-7"}, {"d", "s:"}};
    WebPrefs p;
    p.loadAll();
    EXPECT_FALSE(p.hasKey("a"));
    EXPECT_FALSE(p.hasKey("b"));
    EXPECT_EQ(p.getInt("c"), -7);
    EXPECT_TRUE(p.hasKey("d"));
    EXPECT_EQ(p.getString("d"), "");
}

// The codes are those of the browser's Geolocation errors: 1 permission denied, 2 position
// unavailable, 3 timeout. What counts here is how many errors came since start() and whether a fix
// came first.
TEST_F(WebBackends, TheFirstErrorOfAWatchIsNotAFailureButTheSecondIs) {
    WebLocation loc;
    loc.start(0.1f, 0.1f);
    EXPECT_EQ(loc.status(), LocationStatus::Initializing);
    EXPECT_EQ(calls, std::vector<std::string>{"geo on"});
    loc.start(0.1f, 0.1f);  // idempotent
    EXPECT_EQ(calls.size(), 1u);
    loc.error(3);
    EXPECT_EQ(loc.status(), LocationStatus::Initializing);
    loc.error(2);
    EXPECT_EQ(loc.status(), LocationStatus::Failed);
    // Stopping first matters: a start() on a watch that is already on does nothing, as shown
    // above, and so would not begin a new count.
    loc.stop();
    loc.start(0.1f, 0.1f);  // a new watch forgets the old errors
    loc.error(3);
    EXPECT_EQ(loc.status(), LocationStatus::Initializing);
    loc.fix(35.19, 129.04, 10, 5, 1);
    EXPECT_EQ(loc.status(), LocationStatus::Running);
    loc.error(3);
    EXPECT_EQ(loc.status(), LocationStatus::Running) << "a running service keeps its last fix through a hiccup";
}

TEST_F(WebBackends, FixesThatAreNotFiniteOrOffTheGlobeAreIgnored) {
    WebLocation loc;
    loc.fix(35.0, 129.0, 0, 0, 0);
    EXPECT_EQ(loc.lastData().latitude, 0) << "no fix is taken while stopped";
    loc.start(0, 0);
    // A missing altitude or accuracy arrives as NaN and must not cost the position. This is the
    // fix the checks below expect to survive.
    loc.fix(35.18998, 129.04015, NAN, NAN, 2);
    loc.fix(NAN, 129.0, 0, 0, 3);
    loc.fix(91.0, 129.0, 0, 0, 4);
    loc.fix(35.0, 181.0, 0, 0, 5);
    loc.fix(35.0, INFINITY, 0, 0, 6);
    EXPECT_FLOAT_EQ(loc.lastData().latitude, 35.18998f);
    EXPECT_FLOAT_EQ(loc.lastData().longitude, 129.04015f);
    EXPECT_EQ(loc.lastData().altitude, 0);
    // The timestamp is still 2, so the fixes stamped 3 to 6 were dropped whole: a NaN latitude, 91
    // degrees, 181 degrees and an infinite longitude.
    EXPECT_EQ(loc.lastData().timestamp, 2);
    // An altitude or accuracy no float holds is unknown (0), the position still taken.
    loc.fix(35.1, 129.1, 1e300, -1e300, 7);
    EXPECT_FLOAT_EQ(loc.lastData().latitude, 35.1f);
    EXPECT_EQ(loc.lastData().altitude, 0);
    EXPECT_EQ(loc.lastData().horizontalAccuracy, 0);
}

TEST_F(WebBackends, ARefusedPermissionDisablesTheService) {
    WebLocation loc;
    loc.start(0, 0);
    loc.error(1);
    EXPECT_FALSE(loc.isEnabledByUser());
    // A refusal ends as Stopped, not Failed, and turns the page's watch off. The later start()
    // must stay without effect, so the call count remains at 2.
    EXPECT_EQ(loc.status(), LocationStatus::Stopped);
    EXPECT_EQ(calls, (std::vector<std::string>{"geo on", "geo off"}));
    loc.start(0, 0);
    EXPECT_EQ(loc.status(), LocationStatus::Stopped);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(WebBackends, EachDecodedTextIsDeliveredOnceThenTheScannerWaitsForAResume) {
    WebQr qr;
    qr.decoded("Mission1");
    EXPECT_FALSE(qr.take()) << "a closed scanner delivers nothing";
    qr.start();
    qr.decoded("Mission1");
    qr.decoded("Mission2");  // the page had a frame in flight: dropped
    EXPECT_TRUE(qr.paused());
    EXPECT_EQ(qr.take().value_or(""), "Mission1");
    EXPECT_FALSE(qr.take());
    qr.resume();
    qr.decoded("M5Play");
    EXPECT_EQ(qr.take().value_or(""), "M5Play");
    qr.stop();
    EXPECT_FALSE(qr.running());
    // Start sends 1, an accepted text pauses with 3, resume sends 2 and stop sends 0. The text
    // before start() and the one during the pause leave no trace in the list.
    EXPECT_EQ(calls, (std::vector<std::string>{"qr 1", "qr 3", "qr 2", "qr 3", "qr 0"}));
}

// Texts from the page come as bytes and a length (page_text.h): a NUL inside stays part of the
// text, so the code match and the address rule judge what the page held. Cut at the NUL, as when
// texts crossed as C strings, "rabbit1\0junk" opened rabbit1's form and a form setting
// "https://.../panda1\0.evil.example" opened ".../panda1".
TEST_F(WebBackends, APageTextKeepsItsNulAndACodeOrAddressWithOneIsRefused) {
    // The length is given because a plain C string would end at the NUL: 7 letters, the NUL and 4
    // more make 12.
    const std::string scanned("rabbit1\0junk", 12);
    EXPECT_EQ(page::text(scanned.data(), static_cast<int>(scanned.size())), scanned);
    EXPECT_EQ(page::text(nullptr, 5), "");
    EXPECT_EQ(page::text("abc", -1), "");
    WebQr qr;
    qr.start();
    // Refused in turn: a NUL inside, a DEL character, a line break, and a text one byte over the
    // limit. The scanner is started once for all four, so a refusal that paused it would show at
    // the next check.
    for (const std::string& refused :
         {scanned, std::string("Mission1\x7f"), std::string("Mission\n1"), std::string(entered::kCodeBytes + 1, 'M')}) {
        qr.decoded(page::text(refused.data(), static_cast<int>(refused.size())));
        EXPECT_FALSE(qr.take()) << "no printed code holds this";
        EXPECT_FALSE(qr.paused()) << "the scanner looks on";
    }
    // Exactly the limit is still accepted, which fixes the boundary between this text and the
    // refused one a byte longer.
    qr.decoded(std::string(entered::kCodeBytes, 'M'));
    EXPECT_EQ(qr.take().value_or("").size(), entered::kCodeBytes);

    Settings settings;
    // The NUL is added as a char, since a literal holding it would be cut there when made into a
    // string.
    const std::string address = std::string("https://forms.example/panda1") + '\0' + ".evil.example";
    EXPECT_FALSE(page::setting(settings, "form.panda1", page::text(address.data(), static_cast<int>(address.size()))));
    // Getting "" and not the fallback "unset" shows that the refused setting is stored as empty
    // rather than left out.
    EXPECT_EQ(settings.get("form.panda1", "unset"), "") << "set empty: the form opens nothing";
    WebOpener opener;
    EXPECT_FALSE(opener.open(settings.get("form.panda1", "")));
    EXPECT_TRUE(page::setting(settings, "form.panda1", "https://forms.example/panda1"));
    EXPECT_EQ(settings.get("form.panda1", ""), "https://forms.example/panda1");
}

TEST_F(WebBackends, RepliesReachTheGameOnlyAtTheNextPoll) {
    // Ids count up from 1 in sending order, and finished() uses them to find the request it
    // answers.
    WebHttp http;
    auto post = http.send(HttpMethod::PostEmptyForm, "https://zoo.test/release/release_check_quillbrook.php");
    auto get = http.send(HttpMethod::Get, "https://probe.test/");
    EXPECT_EQ(calls, (std::vector<std::string>{"http 1 POST https://zoo.test/release/release_check_quillbrook.php",
                                               "http 2 GET https://probe.test/"}));
    // finished() only hands the reply over. The request must look unfinished until poll(), so game
    // code sees results change at one known point.
    http.finished(1, 200, false, "0;");
    http.finished(2, 0, true, "timed out");
    EXPECT_FALSE(post->isDone());
    http.poll();
    ASSERT_TRUE(post->isDone() && get->isDone());
    EXPECT_EQ(post->result.body, "0;");
    EXPECT_EQ(post->result.status, 200);
    EXPECT_FALSE(post->result.error);
    // For a failed request the text goes to errorText and the body stays empty.
    EXPECT_TRUE(get->result.error);
    EXPECT_EQ(get->result.body, "");
    EXPECT_EQ(get->result.errorText, "timed out");
    http.finished(1, 200, false, "late");  // answered twice: the second is ignored
    http.poll();
    EXPECT_EQ(post->result.body, "0;");
}

TEST_F(WebBackends, OnlyWebAddressesAreHandedToThePage) {
    WebOpener o;
    EXPECT_FALSE(o.open("javascript:alert(1)"));
    EXPECT_FALSE(o.open("file:///etc/passwd"));
    EXPECT_FALSE(o.open("Mission1"));
    // Refused addresses must not reach the page at all; a false result alone would not prove that.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(o.open("https://forms.zoo.test/rabbit1"));
    EXPECT_EQ(calls, std::vector<std::string>{"open https://forms.zoo.test/rabbit1"});
    openResult = 0;
    EXPECT_FALSE(o.open("https://forms.zoo.test/rabbit2")) << "a blocked pop-up is reported";
}

TEST_F(WebBackends, CompassAndSoundsGoToThePage) {
    WebCompass c;
    c.setEnabled(true);
    c.setEnabled(true);
    c.heading(270);
    EXPECT_EQ(c.magneticHeading(), 270);
    WebAudio a;
    a.play("Title Bgm", "Sound/TitleBgm", true);
    a.stop("Title Bgm", "Sound/TitleBgm");
    // Enabling the compass twice gives one call, while play and stop are both passed on.
    EXPECT_EQ(calls, (std::vector<std::string>{"compass on", "play Title Bgm Sound/TitleBgm loop",
                                               "stop Title Bgm Sound/TitleBgm"}));
}

}  // namespace
}  // namespace zt
