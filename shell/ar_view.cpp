/*
 * Switches a scene between its AR view and its game view by showing and hiding four groups of
 * objects, and runs a named flowchart block with each switch. ARbackButton and
 * GameMaterialController only hold block names and forward them to ARcamera. Separately,
 * ARtageted_Game fills an image step by step after each enable and runs its own block either
 * before the fill or once the fill has ended.
 */
#include "shell/ar_view.h"

#include "platform/engine/content_check.h"
#include "platform/engine/field_codecs.h"
#include "shell/pref_keys.h"

namespace zt {

// ---------------------------------------------------------------- AR camera switch

void ARcamera::AtG(const std::string& targetBlock) {
    // The views are swapped before the block is started, so its commands begin with the game view
    // already up and the AR objects hidden.
    setShown(arUI, false);
    setShown(gameUI, true);
    setShown(arObjs, false);
    setShown(targetedAR, false);
    if (Camera* c = cam.get()) {
        // Through perspective to orthographic, as the AR platform's camera expects.
        c->orthographic = false;
        c->orthographic = true;
    }
    if (Flowchart* f = fc.get()) f->ExecuteBlock(targetBlock);
}

// The camera's projection is not changed on the way back to the AR view.
void ARcamera::GtA(const std::string& targetBlock) {
    if (Flowchart* f = fc.get()) f->ExecuteBlock(targetBlock);
    // The block starts at once, but the objects swap only when ShowArView has waited
    // kBackToArDelay, so the game view stays up for another half second.
    startSequence(ShowArView());
}

Sequence ARcamera::ShowArView() {
    co_await wait(kBackToArDelay);
    setShown(arUI, true);
    setShown(gameUI, false);
    setShown(arObjs, true);
    setShown(targetedAR, true);
}

Outcome<> ARcamera::checkContent() const {
    return check::all(check::wired(fc, "fc"), check::wired(cam, "cam"), check::wired(arUI, "arUI"),
                      check::wired(gameUI, "gameUI"), check::wired(arObjs, "arObjs"),
                      check::wired(targetedAR, "targetedAR"));
}

void ARcamera::describe(ClassInfo<ARcamera>& c) {
    c.field("fc", &ARcamera::fc).field("cam", &ARcamera::cam);
    c.field("arUI", &ARcamera::arUI).field("gameUI", &ARcamera::gameUI);
    c.field("arObjs", &ARcamera::arObjs).field("targetedAR", &ARcamera::targetedAR);
    c.op("AtG", &ARcamera::AtG).block();
    c.op("GtA", &ARcamera::GtA).block();
}

// ---------------------------------------------------------------- front-ends

void ARbackButton::BackButtonSet(const std::string& tb) { targetBlock = tb; }

void ARbackButton::BackButtonPressed() {
    // BackButtonSet has to run first, because the name it stored last is the one passed on here.
    if (ARcamera* a = arc.get()) a->AtG(targetBlock);
}

// Only the reference is checked: targetBlock is private and filled at run time, so there is no
// content value to test.
Outcome<> ARbackButton::checkContent() const { return check::wired(arc, "arc"); }

void ARbackButton::describe(ClassInfo<ARbackButton>& c) {
    c.field("arc", &ARbackButton::arc);
    c.op("BackButtonSet", &ARbackButton::BackButtonSet).block();
    c.op("BackButtonPressed", &ARbackButton::BackButtonPressed);
}

void GameMaterialController::ArcGtA() {
    if (ARcamera* a = arc.get()) a->GtA(gtaBlock);
}

void GameMaterialController::ArcAtg() {
    if (ARcamera* a = arc.get()) a->AtG(atgBlock);
}

Outcome<> GameMaterialController::checkContent() const {
    return check::all(check::wired(arc, "arc"), check::notEmpty(atgBlock, "atgBlock"),
                      check::notEmpty(gtaBlock, "gtaBlock"));
}

void GameMaterialController::describe(ClassInfo<GameMaterialController>& c) {
    c.field("atgBlock", &GameMaterialController::atgBlock).field("gtaBlock", &GameMaterialController::gtaBlock);
    // This class has no Flowchart of its own; both blocks are run by the flowchart that arc refers
    // to.
    c.namesBlock("atgBlock").namesBlock("gtaBlock");
    c.field("arc", &GameMaterialController::arc);
    c.op("ArcGtA", &GameMaterialController::ArcGtA);
    c.op("ArcAtg", &GameMaterialController::ArcAtg);
}

// ---------------------------------------------------------------- target hold timer

// Every enable starts over from 0; a disable stops the sequence with the behaviour.
void ARtageted_Game::onEnable() {
    enableTime = 0;
    startSequence(Hold());
}

// With the defaults, each step adds 0.1 and waits 0.1 s. The image is full after about 10 steps,
// since clamp01 caps it at 1, but the loop runs on to enableMaxTime = 2, about 20 steps or 2 s,
// before the block runs.
Sequence ARtageted_Game::Hold() {
    if (isFlowchartFirst) {
        runBlock();
        enableTime = 0;
    }
    while (enableTime < enableMaxTime) {
        enableTime += enableSpeed;
        if (Image* f = fill.get()) f->fillAmount = clamp01(enableTime);
        co_await wait(kStep);
    }
    // The wait also follows the last step, so the block runs one kStep after the final change to
    // the image. With isFlowchartFirst set it has already run above and is not repeated.
    if (!isFlowchartFirst) runBlock();
}

void ARtageted_Game::runBlock() {
    if (Flowchart* f = fc.get()) f->ExecuteBlock(targetBlock);
}

// An enableMaxTime of 0 is accepted: Hold then skips its loop, leaves the image untouched and runs
// the block straight away.
Outcome<> ARtageted_Game::checkContent() const {
    // A step of 0 (or less) would never reach the end of the fill.
    return check::all(check::wired(fill, "fill"), check::wired(fc, "fc"), check::notEmpty(targetBlock, "targetBlock"),
                      check::positive(enableSpeed, "enableSpeed"), check::notNegative(enableMaxTime, "enableMaxTime"));
}

void ARtageted_Game::describe(ClassInfo<ARtageted_Game>& c) {
    c.field("fill", &ARtageted_Game::fill).field("fc", &ARtageted_Game::fc);
    c.field("targetBlock", &ARtageted_Game::targetBlock).namesBlock("targetBlock", "fc");
    c.field("enableMaxTime", &ARtageted_Game::enableMaxTime).field("enableSpeed", &ARtageted_Game::enableSpeed);
    c.field("isFlowchartFirst", &ARtageted_Game::isFlowchartFirst);
}

}  // namespace zt
