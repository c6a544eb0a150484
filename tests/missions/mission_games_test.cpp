// The games of missions 1, 2, 3, 7 and 8: their moves, their mistakes and their clears.
#include "tests/missions/mission_fixture.h"

namespace zt::test {
namespace {

using MissionGames = MissionFixture;

const char* const kCards = "Canvas/Mission 1/Cards/";

// Each card is compared with the cards before it, so every two cards are checked against each
// other once. The positions are compared exactly, which also works for the second deal: a card
// that had moved at all would fail.
TEST_F(MissionGames, CardsAreDealtEachToAPlaceOfItsOwn) {
    play(1);
    std::vector<Vec3> places;
    for (auto& card : cards()->buttons) {
        Vec3 p = card->worldPosition();
        for (Vec3 q : places) EXPECT_FALSE(p == q);
        places.push_back(p);
    }
    // The deal uses up the list of free places, and an empty list is what makes a repeated
    // RandomMission harmless.
    EXPECT_TRUE(cards()->positions.empty());
    // A second deal in the same visit finds no places left and leaves the cards alone.
    mm()->RandomMission();
    for (size_t i = 0; i < places.size(); ++i) EXPECT_EQ(cards()->buttons[i]->worldPosition(), places[i]);
}

// The partners are 1 and 2, 3 and 4, 5 and 6, 7 and 8. flipSocre counts pairs found in a row, so
// six right taps give 3 and the mission clears at 4.
TEST_F(MissionGames, FourPairsInARowClearAndAWrongPairLosesTheStreak) {
    play(1);
    auto tapCard = [&](const char* name) { press(std::string(kCards) + name); };
    for (const char* c : {"1", "2", "3", "4", "5", "6"}) tapCard(c);
    EXPECT_EQ(cards()->flipSocre, 3);
    tapCard("7");
    // Card 1 already lies open from its own pair, yet the tap still counts as the second card of
    // this try. The streak falls to 0 at once, while the faces are turned back later.
    tapCard("1");  // not the partner
    EXPECT_EQ(cards()->flipSocre, 0);
    EXPECT_FALSE(cards()->isOpen);
    // One second on, the fail block has started but the faces still stand. They are down at 1.5
    // seconds, which leaves the player time to see the mistake.
    seconds(1);
    EXPECT_EQ(count(Event::BlockStarted, "Mission 1 Fail"), 1);
    EXPECT_TRUE(at(std::string(kCards) + "3/Face")->activeSelf());
    seconds(0.5);
    for (auto& face : cards()->inCard) EXPECT_FALSE(face->activeSelf());  // the pairs found go too
    EXPECT_EQ(mm()->curHp, 3);                                            // a wrong pair costs no heart
    // The last pair is tapped as 8 and then 7, so the order within a pair does not matter. All
    // eight cards are needed again because the streak was lost.
    for (const char* c : {"1", "2", "3", "4", "5", "6", "8", "7"}) tapCard(c);
    EXPECT_EQ(cards()->flipSocre, 4);
    // The tests step 30 frames a second. Checking at frame 29 and again at frame 30 pins the
    // banner to one second after the last pair.
    w.frames(29);
    EXPECT_FALSE(shown("Canvas/Clear"));
    w.frames(1);
    EXPECT_TRUE(shown("Canvas/Clear"));
    seconds(2.5);
    EXPECT_FALSE(shown("Canvas/Clear"));
    EXPECT_TRUE(shown("Canvas/Quiz1"));
    EXPECT_FALSE(shown("Canvas/Mission 1"));
    // The same banner serves the other missions too, so its text has to be back at scale zero once
    // it has gone.
    EXPECT_EQ(at("Canvas/Clear/ClearText")->local().scale, (Vec3{0, 0, 0}));
}

// The times add up: the open card still shows its face at 0.35 seconds, the heart is gone and the
// effect stands at 1.0, and the face is down at 1.5.
TEST_F(MissionGames, TheBombCostsAHeartAndClosesAnOpenCard) {
    play(1);
    press(std::string(kCards) + "1");
    EXPECT_TRUE(cards()->isOpen);
    press(std::string(kCards) + "Bomb");
    seconds(0.35);
    EXPECT_TRUE(cards()->inCard[0]->activeSelf());
    seconds(0.65);
    EXPECT_EQ(mm()->curHp, 2);
    EXPECT_FALSE(cards()->isOpen);
    // Together with isOpen this forgets the waiting first card. Otherwise the next tap would be
    // judged as the partner of a card that is being closed.
    EXPECT_EQ(cards()->curCardNum, 0);
    EXPECT_TRUE(shown("Canvas/Mission 1/BombEffect"));
    EXPECT_EQ(at("Canvas/Mission 1/BombEffect")->worldPosition(), at(std::string(kCards) + "Bomb")->worldPosition());
    EXPECT_EQ(w.vibrator.count, 1);
    seconds(0.5);
    EXPECT_FALSE(cards()->inCard[0]->activeSelf());
}

TEST_F(MissionGames, SpotsAreFoundInAnyOrderAndAWrongOneStartsAgain) {
    play(2);
    const std::string S = "Canvas/Mission 2/Spots/";
    press(S + "Spot5/Answer3");
    // A found place can't be pressed again, so one place can't be counted twice towards the four.
    EXPECT_FALSE(at(S + "Spot5/Answer3")->get<Button>()->interactable);
    EXPECT_TRUE(shown(S + "Spot5/Answer3/Mark"));
    // One wrong place undoes the whole search: the count returns to 0, the found button opens
    // again and its mark goes, for the price of one heart.
    press(S + "Spot4/X");
    EXPECT_EQ(spots()->found(), 0);
    EXPECT_EQ(mm()->curHp, 2);
    EXPECT_TRUE(at(S + "Spot5/Answer3")->get<Button>()->interactable);
    EXPECT_FALSE(shown(S + "Spot5/Answer3/Mark"));
    // Spot5 is pressed again because the wrong press took it back. The order 7, 1, 5, 3 shows that
    // only the set of four matters.
    for (const char* s : {"Spot7/Answer5", "Spot1/Answer1", "Spot5/Answer3", "Spot3/Answer2"}) press(S + s);
    w.frames(29);
    EXPECT_FALSE(shown("Canvas/Clear"));
    w.frames(1);
    EXPECT_TRUE(shown("Canvas/Clear"));
    seconds(2.5);
    EXPECT_TRUE(shown("Canvas/Quiz2"));
}

TEST_F(MissionGames, PlantNamesMustBeExactAndAllSixRightAtOnce) {
    play(3);
    const char* names[6] = {"바위취", "돌단풍", "맥문동", "은방울꽃", "털머위", "비비추"};
    auto field = [&](int i) { return answers()->inputFieldList[i].get(); };
    for (int i = 0; i < 6; ++i) field(i)->text = names[i];
    // A space at the end and a space inside the name are both wrong, so the text is compared as
    // typed, without trimming.
    field(1)->text = "돌단풍 ";
    field(4)->text = "털 머위";
    answers()->Answer();
    EXPECT_EQ(mm()->curHp, 2);  // one heart for the check, however many are wrong
    EXPECT_TRUE(answers()->answer1);
    EXPECT_FALSE(answers()->answer2);
    // A wrong name is emptied for another try while a right one stays in its field.
    EXPECT_EQ(field(1)->text, "");
    EXPECT_EQ(field(0)->text, names[0]);
    EXPECT_TRUE(answers()->oList[0]->activeSelf());
    EXPECT_TRUE(answers()->xList[1]->activeSelf());
    // The button of a right name is locked and that of a wrong one stays open.
    EXPECT_FALSE(answers()->m3ButtonList[0]->interactable);
    EXPECT_TRUE(answers()->m3ButtonList[1]->interactable);
    // Only the two wrong names are typed again. The other four still stand in their fields, so
    // this second check finds all six right.
    field(1)->text = names[1];
    field(4)->text = names[4];
    answers()->Answer();
    EXPECT_EQ(mm()->curHp, 2);
    EXPECT_TRUE(shown("Canvas/Clear"));
    seconds(1.5);
    // The first half ends in the guide of the second half, not in the quiz, so the mission's own
    // panel has to stay up.
    EXPECT_FALSE(shown("Canvas/Mission 3/Mission31"));
    EXPECT_TRUE(shown("Canvas/Mission 3/Guide32"));
    EXPECT_TRUE(shown("Canvas/Mission 3"));
    EXPECT_EQ(count(Event::BlockStarted, "guide32 Start"), 1);
}

TEST_F(MissionGames, TimedAnswersCostAHeartOnTimeoutOrWrongButtonAndClearAfterSix) {
    play(3);
    // The panels are switched by hand to reach the second half without typing the names first.
    answers()->mission31->setActive(false);
    answers()->guide32->setActive(true);
    answers()->Mission32Play();
    ASSERT_TRUE(answers()->mission32Start);
    std::vector<Vec3> dealt;
    for (auto& b : answers()->buttonList) dealt.push_back(b->worldPosition());
    // A second start in the same visit deals nothing.
    answers()->Mission32Play();
    for (size_t i = 0; i < dealt.size(); ++i) EXPECT_EQ(answers()->buttonList[i]->worldPosition(), dealt[i]);

    // The bomb timer runs out: one heart, the next question two seconds later.
    seconds(answers()->maxBombTime);
    EXPECT_EQ(mm()->curHp, 2);
    EXPECT_FALSE(answers()->mission32Start);
    EXPECT_TRUE(shown("Canvas/Mission 3/Guide32/BombEffect2"));
    seconds(2);
    EXPECT_TRUE(answers()->mission32Start);
    // The next question starts with a full timer, not with what the last one left.
    EXPECT_FLOAT_EQ(answers()->bombTime, answers()->maxBombTime);

    // A wrong button: one heart too, and the notice for two seconds.
    auto pressAnswer = [&](bool right) {
        std::string q = answers()->question->name();
        // The remainder plus one gives the next button round the circle: question 2 gives 3 and
        // question 6 gives 1. The result stays within 1 to 6 and is never the right one.
        std::string b = right ? q : std::to_string(std::stoi(q) % 6 + 1);
        press("Canvas/Mission 3/Guide32/Answers/" + b);
    };
    pressAnswer(false);
    EXPECT_EQ(mm()->curHp, 1);
    EXPECT_TRUE(shown("Canvas/Mission 3/Guide32/Failed"));
    seconds(2);
    EXPECT_FALSE(shown("Canvas/Mission 3/Guide32/Failed"));
    for (int i = 0; i < 6; ++i) {
        std::string q = answers()->question->name();
        pressAnswer(true);
        EXPECT_FALSE(at("Canvas/Mission 3/Guide32/Answers/" + q)->get<Button>()->interactable);
        // Buttons are named from 1 and the lists count from 0, so question 4 has its text at index
        // 3. The text leaves its button for textParent and its body stops being kinematic, which
        // lets physics move it.
        EXPECT_EQ(answers()->buttonTextList[std::stoi(q) - 1]->parent(), answers()->textParent.get());
        EXPECT_FALSE(answers()->buttonTextList[std::stoi(q) - 1]->get<Body2D>()->isKinematic);
        // The next question comes after two seconds. After the sixth there is none, and the same
        // wait after the loop brings the clear instead.
        if (i < 5) seconds(2);
    }
    EXPECT_EQ(answers()->rightAnswers(), 6);
    EXPECT_TRUE(answers()->qImageList.empty());
    seconds(2);
    EXPECT_TRUE(shown("Canvas/Clear"));
    seconds(1.5);
    EXPECT_TRUE(shown("Canvas/Quiz3"));
    // The timeout and the wrong button took 3 hearts to 1, and the six right answers cost nothing.
    EXPECT_EQ(mm()->curHp, 1);
}

TEST_F(MissionGames, RecoveryRestartsOnlyAGameThatIsUnderWay) {
    play(3);
    // The typed names: no bomb timer may start on recovery.
    for (int i = 0; i < 3; ++i) mm()->OnDamage();
    mm()->Reborn();
    EXPECT_FALSE(answers()->mission32Start);
    answers()->Mission32Play();
    for (int i = 0; i < 3; ++i) mm()->OnDamage();
    w.frames(1);
    EXPECT_FALSE(answers()->mission32Start);  // no hearts: the timer stops
    mm()->Reborn();
    EXPECT_TRUE(answers()->mission32Start);

    // Mission 4 keeps the same rule: Reborn before Mission4 starts nothing, and Reborn after the
    // hearts ran out sets the falling going again.
    play(4);
    mm()->Reborn();
    EXPECT_FALSE(falling()->falling());
    falling()->Mission4();
    for (int i = 0; i < 3; ++i) mm()->OnDamage();
    w.frames(1);
    EXPECT_FALSE(falling()->falling());
    mm()->Reborn();
    EXPECT_TRUE(falling()->falling());
}

// The right row is Down, Down, Down, Right, Left, Left. The second case goes wrong at the third
// press and the last case at the sixth. Both cost a heart, but only the last shows the error text.
TEST_F(MissionGames, ArrowSequencesAreJudgedAtTheSixthPress) {
    struct Case {
        std::vector<const char*> presses;
        bool clears, errorShown;
    };
    const Case cases[] = {
        {{"Down", "Down", "Down", "Right", "Left", "Left"}, true, false},
        {{"Down", "Down", "Up", "Right", "Left", "Left"}, false, false},
        {{"Down", "Down", "Down", "Right", "Left", "Up"}, false, true},
    };
    for (const Case& c : cases) {
        // Playing the mission anew restores the hearts, so each failing case ends at 2 by itself
        // and not at 2 and then 1.
        play(7);
        animals()->mission71->setActive(false);
        animals()->mission72->setActive(true);
        for (const char* p : c.presses) press(std::string("Canvas/Mission 7/Mission72/Arrows/") + p);
        EXPECT_EQ(shown("Canvas/Mission 7/Mission72/ErrorText"), c.errorShown);
        EXPECT_TRUE(shown("Canvas/Mission 7/Mission72/TouchX"));
        seconds(1);
        EXPECT_EQ(shown("Canvas/Clear"), c.clears);
        // A wrong row is settled by 1.5 seconds: the heart is taken, the presses are back at 0 and
        // the marks are off, ready for six new presses. A right row keeps its six.
        seconds(0.5);
        EXPECT_EQ(mm()->curHp, c.clears ? 3 : 2);
        EXPECT_EQ(animals()->presses(), c.clears ? 6 : 0);
        if (!c.clears) {
            for (auto& mark : animals()->box3) EXPECT_FALSE(mark->activeSelf());
        }
    }
}

TEST_F(MissionGames, AWrongAnimalCostsAHeartTwoSecondsLater) {
    play(7);
    press("Canvas/Mission 7/Mission71/Buttons/Frog");
    EXPECT_TRUE(animals()->m7FailList[3]->activeSelf());
    // The picture of the failure stands for two seconds and the heart goes with its end, so 1.9
    // seconds must still show 3 hearts.
    seconds(1.9);
    EXPECT_EQ(mm()->curHp, 3);
    seconds(0.1);
    EXPECT_EQ(mm()->curHp, 2);
    EXPECT_FALSE(animals()->m7FailList[3]->activeSelf());
    EXPECT_EQ(animals()->animalList[3]->local().scale, (Vec3{1, 1, 1}));
    press("Canvas/Mission 7/Mission71/Buttons/Answer");
    // The sound has played by 1.5 seconds, the clear is up at 2, and the arrows half replaces the
    // animals by 3.5.
    seconds(1.5);
    EXPECT_EQ(count(Event::Sound, "Iron"), 1);
    seconds(0.5);
    EXPECT_TRUE(shown("Canvas/Clear"));
    seconds(1.5);
    EXPECT_TRUE(shown("Canvas/Mission 7/Mission72"));
    EXPECT_FALSE(shown("Canvas/Mission 7/Mission71"));
}

TEST_F(MissionGames, OnlySeventyThreeIsTheNumber) {
    // The text is compared as typed, so spaces, a leading zero, an empty field and a full-width
    // digit all fail, even where a number parser might read 73.
    for (const char* wrong : {" 73", "73 ", "073", "", "7３"}) {
        play(8);
        number()->m8InputField->text = wrong;
        number()->M8AnswerCheck();
        EXPECT_EQ(mm()->curHp, 2) << wrong;
        for (auto& b : number()->m8buttonList) EXPECT_FALSE(b->activeSelf());
        // Unlike the plant names, a wrong number stays in its field.
        EXPECT_EQ(number()->m8InputField->text, wrong);
    }
    play(8);
    // A pressed hint cover hides itself and leaves its neighbour alone.
    press("Canvas/Mission 8/Hints/B2");
    EXPECT_FALSE(shown("Canvas/Mission 8/Hints/B2"));
    EXPECT_TRUE(shown("Canvas/Mission 8/Hints/B1"));
    number()->m8InputField->text = "73";
    number()->M8AnswerCheck();
    EXPECT_EQ(mm()->curHp, 3);
    seconds(1.5);
    EXPECT_TRUE(shown("Canvas/Quiz8"));
}

}  // namespace
}  // namespace zt::test
