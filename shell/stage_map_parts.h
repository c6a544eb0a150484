#pragma once
// The small behaviours around the stage map: the course guide, the course label, the index
// window, the panda station's three mini-game flags and the curtain.
#include <vector>

#include "platform/engine/engine.h"

namespace zt {

// After course selection: shows the chosen course's route picture; its button opens the map.
class MoveGuide : public Behaviour {
public:
    Ref<SceneObject> guide1, guide2, guide3;
    void Stage();
    void update() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<MoveGuide>& c);
};

// On the stage map: which course is being played. Registers itself when created; a second
// label destroys its own object.
class LoadIndex : public Behaviour {
public:
    Ref<SceneObject> load1Text, load2Text, load3Text;
    static Ref<LoadIndex> instance;
    static LoadIndex* Ins();
    void awake() override;
    void start() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<LoadIndex>& c);
};

// Four pictures chosen by four buttons: the chosen one moves under the visible parent.
class IndexWindow : public Behaviour {
public:
    Ref<SceneObject> parnet;  // the visible parent (the name is spelled so)
    Ref<SceneObject> window;  // the parking parent
    std::vector<Ref<SceneObject>> imageList;
    Ref<SceneObject> image1, image2, image3, image4;
    void Click(SceneObject* button);
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<IndexWindow>& c);
};

// Panda mini-games: the third opens once the first two are cleared.
class GameClearCheck : public Behaviour {
public:
    Ref<SceneObject> Game3;
    void update() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<GameClearCheck>& c);
};

class ClearCheck : public Behaviour {
public:
    void Clear_Check();
    static void describe(ClassInfo<ClearCheck>& c);
};

class StageController : public Behaviour {
public:
    std::vector<Ref<SceneObject>> stage;  // only the first element is used
    void update() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<StageController>& c);
};

// An overlay that hides itself when scene content tells it to.
class Curtain : public Behaviour {
public:
    Ref<SceneObject> curtain;
    void CurtainDisable();
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<Curtain>& c);
};

}  // namespace zt
