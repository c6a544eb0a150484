#pragma once
// AR view utilities: the switch between a scene's AR view and its game view (with two thin
// front-ends), and the target hold timer that fills a progress image while a tracked target
// stays in view and then runs a block.
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/flowchart.h"
#include "platform/engine/parts.h"
#include "platform/ui/controls.h"

namespace zt {

class ARcamera : public Behaviour {
public:
    static constexpr const char* kTypeName = "ARcamera";  // for wiring messages
    Ref<Flowchart> fc;
    Ref<Camera> cam;
    Ref<SceneObject> arUI;
    Ref<SceneObject> gameUI;
    Ref<SceneObject> arObjs;
    Ref<SceneObject> targetedAR;

    static constexpr double kBackToArDelay = 0.5;

    void AtG(const std::string& targetBlock);
    void GtA(const std::string& targetBlock);
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<ARcamera>& c);

private:
    Sequence ShowArView();
};

class ARbackButton : public Behaviour {
public:
    Ref<ARcamera> arc;
    void BackButtonSet(const std::string& tb);
    void BackButtonPressed();
    const std::string& block() const { return targetBlock; }
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<ARbackButton>& c);

private:
    std::string targetBlock;  // empty until BackButtonSet
};

class GameMaterialController : public Behaviour {
public:
    std::string atgBlock;
    std::string gtaBlock;
    Ref<ARcamera> arc;
    void ArcGtA();
    void ArcAtg();
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<GameMaterialController>& c);
};

class ARtageted_Game : public Behaviour {
public:
    Ref<Image> fill;
    Ref<Flowchart> fc;
    std::string targetBlock;
    float enableMaxTime = 2;
    float enableSpeed = 0.1f;
    bool isFlowchartFirst = false;

    static constexpr double kStep = 0.1;  // seconds between two steps of the fill

    void onEnable() override;
    float progress() const { return enableTime; }
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<ARtageted_Game>& c);

private:
    Sequence Hold();
    void runBlock();
    float enableTime = 0;
};

}  // namespace zt
