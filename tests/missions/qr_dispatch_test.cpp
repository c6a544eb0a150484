// Scanned payloads: the station codes open their own web form and nothing else does; in
// Mission Mode only the listed codes act. Whatever a code holds, it is only ever compared.
#include <algorithm>
#include <functional>
#include <set>

#include "platform/services/entered_text.h"
#include "shell/qr_decode_test.h"
#include "shell/scene_names.h"
#include "tests/missions/mission_fixture.h"

namespace zt::test {
namespace {

// Codes no one printed: they must be ignored (or only answered with the notice) and never crash.
std::vector<std::string> hostilePayloads() {
    return {"",
            std::string(1 << 20, 'A'),
            std::string("rabbit1\0", 8),
            "rabbit1\n",
            "\x1b[2Jrabbit1",
            "\xff\xfe\xfd",
            "rabbit\xc3",
            "Rabbit1",
            "rabbit1 ",
            " rabbit1",
            "javascript:alert(1)",
            "https://evil.example/forms/rabbit1",
            "file:///etc/passwd",
            "mission1",
            "Mission 1",
            "recovery"};
}

class StationScanner : public ::testing::Test {
protected:
    void SetUp() override {
        w.open({{"qr", R"({"objects": [
            {"name": "LM", "components": [{"type": "LoadManager"}]},
            {"name": "Scanner", "components": [{"type": "QRDecodeTest", "e_qrController": "Scanner",
                "resetBtn": "Scanner/Reset", "scanLineObj": "Scanner/Line", "UiText": "Scanner/Text"}],
             "children": [{"name": "Reset", "active": false}, {"name": "Line"},
                          {"name": "Text", "components": [{"type": "Text", "text": "old"}]}]}]})"}});
        // Every station's form set, as a deployed park has them (the shipped placeholders open
        // nothing: qr_station_notices.scenario).
        for (const auto& form : QRDecodeTest::kForms)
            w.settings.set(form.settingKey, std::string("https://forms.zoo.test/") + form.payload);
        w.frames(1);  // the play state's first frame: station course mode
        lm = w.engine->findFirst<LoadManager>();
        qr = w.engine->findFirst<QRDecodeTest>();
    }
    // Feeds one payload and resumes the scanner; the addresses it opened.
    std::vector<std::string> scan(const std::string& payload) {
        size_t before = w.opener.opened.size();
        w.qr.decode(payload);
        w.frames(1);
        qr->Reset();
        return {w.opener.opened.begin() + static_cast<long>(before), w.opener.opened.end()};
    }
    World w;
    LoadManager* lm = nullptr;
    QRDecodeTest* qr = nullptr;
};

TEST_F(StationScanner, EachStationCodeOpensExactlyItsOwnForm) {
    ASSERT_TRUE(lm->arMode);
    std::set<std::string> addresses;
    for (const auto& form : QRDecodeTest::kForms) {
        auto opened = scan(form.payload);
        ASSERT_EQ(opened.size(), 1u) << form.payload;
        EXPECT_TRUE(isWebAddress(opened[0])) << opened[0];
        EXPECT_NE(opened[0].find(form.payload), std::string::npos);
        addresses.insert(opened[0]);
    }
    EXPECT_EQ(addresses.size(), 15u);
}

TEST_F(StationScanner, TheAddressComesFromTheSettingsTableOnly) {
    w.settings.set("form.tiger2", "https://forms.zootrail.example/t2");
    EXPECT_EQ(scan("tiger2"), std::vector<std::string>{"https://forms.zootrail.example/t2"});
    // Bad deployment values are refused, each with an error: a script, an address carrying a
    // user and password (it used to be opened), a wildcard host.
    for (const char* bad : {"javascript:alert(1)", "https://user:pass@evil.example/form", "https://*/form",
                            "HTTPS://forms.example:99999/"}) {
        w.settings.set("form.panda1", bad);
        EXPECT_TRUE(scan("panda1").empty()) << bad;
        auto errors = w.journal(Event::Error);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.back().find("not a web address"), std::string::npos) << bad;
    }
    w.settings.set("form.panda1", "HTTPS://Forms.Example/p1");  // any case of the scheme is an address
    EXPECT_EQ(scan("panda1"), std::vector<std::string>{"HTTPS://Forms.Example/p1"});
}

TEST_F(StationScanner, UnlistedCodesOpenNothing) {
    for (const auto& p : hostilePayloads()) EXPECT_TRUE(scan(p).empty()) << p.size();
    EXPECT_FALSE(lm->gpsOn);
}

TEST_F(StationScanner, TheScannerWaitsForResetAfterEachCode) {
    w.qr.decode("rabbit1");
    w.qr.decode("rabbit2");
    w.frames(3);
    EXPECT_EQ(w.opener.opened.size(), 1u);
    EXPECT_TRUE(w.find("Scanner/Reset")->activeSelf());
    EXPECT_FALSE(w.find("Scanner/Line")->activeSelf());
    qr->Reset();
    EXPECT_FALSE(w.find("Scanner/Reset")->activeSelf());
    EXPECT_TRUE(w.find("Scanner/Line")->activeSelf());
    EXPECT_EQ(w.find("Scanner/Text")->get<Text>()->text, "");
    w.frames(1);
    EXPECT_EQ(w.opener.opened.size(), 2u);
}

// The list the QR sheet prints from is the dispatcher's own: each station code opens the form
// its listed setting names; no other listed code opens anything in the station course.
TEST_F(StationScanner, TheGamesListOfCodesIsWhatItAnswers) {
    ASSERT_EQ(w.classes.scanCodes().size(), 15u + 8 + 2 + 1);
    for (const auto& c : w.classes.scanCodes()) {
        if (c.use == "station") w.settings.set(c.setting, "https://forms.zoo.test/" + c.setting);
    }
    std::set<std::string> payloads;
    for (const auto& c : w.classes.scanCodes()) {
        EXPECT_TRUE(payloads.insert(c.payload).second) << c.payload << " listed twice";
        auto opened = scan(c.payload);
        if (c.use == "station") {
            EXPECT_EQ(opened, std::vector<std::string>{"https://forms.zoo.test/" + c.setting}) << c.payload;
        } else {
            EXPECT_TRUE(opened.empty()) << c.payload;
        }
    }
}

TEST_F(StationScanner, WithNeitherModeEveryCodeIsIgnored) {
    lm->arMode = false;
    lm->missionMode = false;
    lm->gpsOn = true;
    EXPECT_TRUE(scan("rabbit1").empty());
    EXPECT_TRUE(lm->gpsOn);
}

TEST_F(StationScanner, MissionModeWithoutItsSceneLogsAndStops) {
    lm->arMode = false;
    lm->missionMode = true;
    lm->gpsOn = true;
    EXPECT_TRUE(scan("Mission1").empty());
    EXPECT_FALSE(lm->gpsOn);
    auto errors = w.journal(Event::Error);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "MissionManager Not Found"), 1);
    EXPECT_EQ(MissionModeGPS::Ins(), nullptr);
    errors = w.journal(Event::Error);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "MissionModeGPS Not Found"), 1);
}

// The camera is on exactly while a scanner view is open, and goes off by every route out of it:
// the scene's Back, a scene change, the view closed. (Leaving a scene destroys the view before
// the dispatcher, so the stop must not depend on the view.)
TEST(ScannerCamera, GoesOffWhenTheStationScannerIsLeftByBack) {
    World w;
    std::string err;
    ASSERT_TRUE(w.openShipped(err)) << err;
    w.frames(1);
    for (int round = 0; round < 2; ++round) {
        w.engine->loadScene(scenes::kQr);
        w.engine->flushPendingLoad();
        w.frames(2);
        ASSERT_TRUE(w.qr.running()) << round;
        if (round == 0)
            w.engine->findFirst<QRDecodeTest>()->Back();
        else
            w.engine->loadScene(scenes::kModeSelect);
        w.engine->flushPendingLoad();
        w.frames(2);
        EXPECT_FALSE(w.qr.running()) << round;
    }
}

using MissionScanner = MissionFixture;

TEST_F(MissionScanner, TheCameraGoesOffWhenTheScannerIsClosedOrLeft) {
    struct Route {
        const char* what;
        std::function<void()> leave;
    };
    const Route routes[] = {
        {"closed", [this] { mm()->QRCodeScanOff(); }},
        {"scene left", [this] { w.engine->loadScene(scenes::kModeSelect); }},
    };
    for (const Route& r : routes) {
        boot();
        EXPECT_FALSE(w.qr.running()) << r.what;
        mm()->QRCodeScan();
        w.frames(1);
        ASSERT_TRUE(w.qr.running()) << r.what;
        r.leave();
        w.engine->flushPendingLoad();
        w.frames(1);
        EXPECT_FALSE(w.qr.running()) << r.what;
    }
}

TEST_F(MissionScanner, AnyOtherCodeOnlyShowsTheNotice) {
    int n = current();
    SceneObject* mission = mm()->curGame.get();
    mm()->QRCodeScan();
    for (const auto& p : hostilePayloads()) {
        lm()->gpsOn = true;
        w.qr.decode(p);
        w.frames(1);
        // A payload no printed code could be (a control character, longer than a QR code holds)
        // is refused by the scanner itself: nothing is delivered and the scanner looks on.
        const bool delivered = entered::codeAccepted(p);
        EXPECT_TRUE(!delivered || shown("Toast")) << p.size();
        EXPECT_EQ(lm()->gpsOn, !delivered) << p.size();
        EXPECT_FALSE(mission->activeSelf());
        EXPECT_TRUE(shown("QRScanner"));
        w.engine->findFirst<QRDecodeTest>()->Reset();
    }
    EXPECT_TRUE(w.opener.opened.empty());
    EXPECT_EQ(current(), n);
    EXPECT_EQ(mm()->curHp, 3);
}

TEST_F(MissionScanner, TheMissionsOwnCodeStartsItAndOthersDoNot) {
    int n = current();
    mm()->QRCodeScan();
    int other = n % 8 + 1;
    w.qr.decode("Mission" + std::to_string(other));
    w.frames(1);
    EXPECT_FALSE(mm()->curGame->activeSelf());
    w.engine->findFirst<QRDecodeTest>()->Reset();
    w.qr.decode("Mission" + std::to_string(n));
    w.frames(1);
    EXPECT_TRUE(mm()->curGame->activeSelf());
    EXPECT_FALSE(shown("QRScanner"));
    EXPECT_FALSE(shown("QRCam"));
    EXPECT_TRUE(shown("Canvas"));
    EXPECT_EQ(count(Event::BlockStarted, "guide" + std::to_string(n) + " Start"), 1);
}

}  // namespace
}  // namespace zt::test
