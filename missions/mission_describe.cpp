// What the scene wires into Mission Mode, what it may call, and what it must provide.
#include "missions/mission_manager.h"
#include "platform/engine/field_codecs.h"

namespace zt {

bool MissionManager::checkContent(std::string& err) const {
    struct ListRule {
        const char* field;
        size_t have;
        size_t need;
        bool atLeast;
    };
    const ListRule rules[] = {
        {"clearGameList", clearGameList.size(), 8, false},
        {"quizList", quizList.size(), 8, false},
        {"resultTextList", resultTextList.size(), 8, false},
        {"deadMissionList", deadMissionList.size(), 5, false},
        {"hearts", hearts.size(), 3, false},
        {"targetList", targetList.size(), 8, false},
        {"resultList", resultList.size(), 8, false},
        {"positions", positions.size(), 9, true},
        {"buttons", buttons.size(), 9, false},
        {"inCard", inCard.size(), 9, false},
        {"m2ImageList", m2ImageList.size(), 4, false},
        {"inputFieldList", inputFieldList.size(), 6, false},
        {"oList", oList.size(), 6, false},
        {"xList", xList.size(), 6, false},
        {"m3ButtonList", m3ButtonList.size(), 6, false},
        {"qImageList", qImageList.size(), 6, false},
        {"posList", posList.size(), 6, true},
        {"buttonList", buttonList.size(), 6, false},
        {"buttonTextList", buttonTextList.size(), 6, false},
        {"m4BtnList", m4BtnList.size(), 14, false},
        {"m7FailList", m7FailList.size(), 5, false},
        {"animalList", animalList.size(), 6, false},
        {"box1", box1.size(), 4, false},
        {"box2", box2.size(), 4, false},
        {"box3", box3.size(), 4, false},
        {"box4", box4.size(), 4, false},
        {"box5", box5.size(), 4, false},
        {"box6", box6.size(), 4, false},
    };
    for (const ListRule& r : rules) {
        bool ok = r.atLeast ? r.have >= r.need : r.have == r.need;
        if (ok) continue;
        err = std::string(r.field) + ": needs " + (r.atLeast ? "at least " : "exactly ") + std::to_string(r.need) +
              " entries, has " + std::to_string(r.have);
        return false;
    }
    for (size_t n = 0; n < clearGameList.size(); ++n) {
        const SceneObject* m = clearGameList[n].get();
        if (MissionNumber(m) != static_cast<int>(n + 1)) {
            err = "clearGameList: entry " + std::to_string(n) + " must be the object named \"Mission " +
                  std::to_string(n + 1) + "\"";
            return false;
        }
    }
    if (!flowchart) return err = "flowchart: not wired", false;
    if (maxHp < 1) return err = "maxHp: must be at least 1", false;
    return true;
}

void MissionManager::describe(ClassInfo<MissionManager>& c) {
    using M = MissionManager;
    // the run
    c.field("flowchart", &M::flowchart).field("missionList", &M::missionList);
    c.field("clearGameList", &M::clearGameList).field("quizList", &M::quizList);
    c.field("resultTextList", &M::resultTextList).field("deadMissionList", &M::deadMissionList);
    c.field("hearts", &M::hearts).field("curGame", &M::curGame);
    c.field("targetList", &M::targetList).field("resultList", &M::resultList);
    c.field("score", &M::score).field("pScore", &M::pScore).field("mScore", &M::mScore);
    c.field("scoreText", &M::scoreText).field("totalScoreText", &M::totalScoreText);
    c.field("curHp", &M::curHp).field("maxHp", &M::maxHp);
    c.field("heartEffect", &M::heartEffect).field("brokenImage", &M::brokenImage);
    c.field("qrCam", &M::qrCam).field("qrScanner", &M::qrScanner).field("canvas", &M::canvas);
    c.field("gps", &M::gps).field("toast", &M::toast);
    c.field("result", &M::result).field("leftMission", &M::leftMission).field("end", &M::end);
    c.field("clear", &M::clear).field("clearEffect", &M::clearEffect).field("clearText", &M::clearText);
    c.field("leftMissionText", &M::leftMissionText);
    c.field("targetImage", &M::targetImage).field("resultImage", &M::resultImage);
    // mission 1
    c.field("positions", &M::positions).field("buttons", &M::buttons).field("inCard", &M::inCard);
    c.field("bombEffect", &M::bombEffect).field("m1TouchX", &M::m1TouchX);
    c.field("curCardNum", &M::curCardNum).field("flipSocre", &M::flipSocre).field("isOpen", &M::isOpen);
    // missions 2 and 3
    c.field("mission2ButtonList", &M::mission2ButtonList).field("m2ImageList", &M::m2ImageList);
    c.field("inputFieldList", &M::inputFieldList).field("oList", &M::oList).field("xList", &M::xList);
    c.field("m3ButtonList", &M::m3ButtonList).field("mission31", &M::mission31).field("guide32", &M::guide32);
    c.field("qImageList", &M::qImageList).field("posList", &M::posList).field("buttonList", &M::buttonList);
    c.field("buttonTextList", &M::buttonTextList).field("question", &M::question);
    c.field("textParent", &M::textParent).field("bombEffect2", &M::bombEffect2).field("m32failed", &M::m32failed);
    c.field("bombTime", &M::bombTime).field("maxBombTime", &M::maxBombTime).field("bar", &M::bar);
    c.field("answer1", &M::answer1).field("answer2", &M::answer2).field("answer3", &M::answer3);
    c.field("answer4", &M::answer4).field("answer5", &M::answer5).field("answer6", &M::answer6);
    c.field("mission32Start", &M::mission32Start);
    // missions 4 and 5
    c.field("m4BtnList", &M::m4BtnList).field("fallSpeed", &M::fallSpeed);
    c.field("m5Anim", &M::m5Anim).field("freezeImage", &M::freezeImage).field("m5qrCam", &M::m5qrCam);
    c.field("waringText", &M::waringText).field("stopText", &M::stopText).field("moveText", &M::moveText);
    c.field("indexText", &M::indexText).field("missionText", &M::missionText).field("failImage", &M::failImage);
    c.field("retrunText", &M::retrunText).field("stopEffect", &M::stopEffect);
    c.field("m5Time", &M::m5Time).field("m5MaxTime", &M::m5MaxTime).field("deadRange", &M::deadRange);
    c.field("mission5Start", &M::mission5Start).field("freeze", &M::freeze).field("soundPlay", &M::soundPlay);
    c.field("m5guide", &M::m5guide).field("m5qr", &M::m5qr);
    // missions 7 and 8
    c.field("m7FailList", &M::m7FailList).field("animalList", &M::animalList);
    c.field("box1", &M::box1).field("box2", &M::box2).field("box3", &M::box3);
    c.field("box4", &M::box4).field("box5", &M::box5).field("box6", &M::box6);
    c.field("mission71", &M::mission71).field("mission72", &M::mission72);
    c.field("m7TouchX", &M::m7TouchX).field("errorText", &M::errorText).field("iron", &M::iron);
    c.field("m8InputField", &M::m8InputField);
    // the quiz, the clock, the end panel
    c.field("touchX", &M::touchX).field("coundDonwBG", &M::coundDonwBG).field("curTimeText", &M::curTimeText);
    c.field("xTime", &M::xTime);
    c.field("endScoreText", &M::endScoreText).field("endTimeText", &M::endTimeText);
    c.field("endMinute", &M::endMinute).field("endTime", &M::endTime);
    c.field("endRankText", &M::endRankText).field("rank", &M::rank);
    c.field("m8buttonList", &M::m8buttonList);

    // Operations for controls and flowchart steps.
    c.op("RandomSelect", &M::RandomSelect);
    c.op("RandomMission", &M::RandomMission);
    c.op("MissionPlay", &M::MissionPlay);
    c.op("OnDamage", &M::OnDamage);
    c.op("Reborn", &M::Reborn);
    c.op("MissionQuiz", &M::MissionQuiz);
    c.op("Result", &M::Result);
    c.op("Clear", &M::Clear);
    c.op("QRCodeScan", &M::QRCodeScan);
    c.op("Recovery", &M::Recovery);
    c.op("QRCodeScanOff", &M::QRCodeScanOff);
    c.op("ShowToast", &M::ShowToast);
    c.op("LoadModeScene", &M::LoadModeScene);
    c.op("Flip", &M::Flip);
    c.op("CardClick", &M::CardClick);
    c.op("Bomb", &M::Bomb);
    c.op("FindX", &M::FindX);
    c.op("Answer", &M::Answer);
    c.op("Mission32Play", &M::Mission32Play);
    c.op("AnswerClick", &M::AnswerClick);
    c.op("Mission32ReStart", &M::Mission32ReStart);
    c.op("Mission4", &M::Mission4);
    c.op("M4Clear", &M::M4Clear);
    c.op("Mission5Start", &M::Mission5Start);
    c.op("M5QRCodeScane", &M::M5QRCodeScane);
    c.op("M5Clear", &M::M5Clear);
    c.op("M6Clear", &M::M6Clear);
    c.op("Mission7", &M::Mission7);
    c.op("M71Clear", &M::M71Clear);
    c.op("M72", &M::M72);
    c.op("M8Btn", &M::M8Btn);
    c.op("M8AnswerCheck", &M::M8AnswerCheck);

    // Steps reached by delayed calls, which call by name.
    c.op("OnDie", &M::OnDie);
    c.op("BombActive", &M::ShowFace<0>);
    c.op("FTActive", &M::ShowFace<1>);
    c.op("FIActive", &M::ShowFace<2>);
    c.op("TTActive", &M::ShowFace<3>);
    c.op("TIActive", &M::ShowFace<4>);
    c.op("UTActive", &M::ShowFace<5>);
    c.op("UIActive", &M::ShowFace<6>);
    c.op("MTActive", &M::ShowFace<7>);
    c.op("MIActive", &M::ShowFace<8>);
    c.op("Failed", &M::Failed);
    c.op("CardActive", &M::CardActive);
    c.op("CardMissionClear", &M::CardMissionClear);
    c.op("Missio2Clear", &M::Missio2Clear);
    c.op("Missio31Clear", &M::Missio31Clear);
    c.op("Mission32", &M::Mission32);
    c.op("IronPlay", &M::IronPlay);
    c.op("Mission72", &M::Mission72);
    c.op("BoxClear", &M::BoxClear);
    c.op("M72Clear", &M::M72Clear);
    c.op("NextMision", &M::NextStep<Banner::Cards>);
    c.op("NextMision2", &M::NextStep<Banner::Spots>);
    c.op("NextMision32", &M::NextStep<Banner::Answers>);
    c.op("NextMision4", &M::NextStep<Banner::Falling>);
    c.op("NextMision5", &M::NextStep<Banner::StopAndGo>);
    c.op("NextMision6", &M::NextStep<Banner::Car>);
    c.op("NextMision7", &M::NextStep<Banner::Boxes>);
    c.op("NextMision8", &M::NextStep<Banner::Number>);

    for (const char* b : {"guide1 Start",
                          "guide2 Start",
                          "guide3 Start",
                          "guide4 Start",
                          "guide5 Start",
                          "guide6 Start",
                          "guide7 Start",
                          "guide8 Start",
                          "Mission 1 Fail",
                          "guide32 Start",
                          "answer1",
                          "answer2",
                          "answer3",
                          "4",
                          "5",
                          "6",
                          "1Btn",
                          "2Btn",
                          "3Btn",
                          "4Btn",
                          "5Btn",
                          "M4 Failed"})
        c.usesBlock(b);
}

}  // namespace zt
