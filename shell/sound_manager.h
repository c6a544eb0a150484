#pragma once
// The sound player: kept across scene changes; starts and stops its audio sources by the name
// of the object that carries them.
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/parts.h"

namespace zt {

class SoundManager : public Behaviour {
public:
    static Ref<SoundManager> instance;
    static SoundManager* Ins();

    void Play(const std::string& audioName);
    void Stop(const std::string& audioName);

    void start() override;
    static void describe(ClassInfo<SoundManager>& c);

private:
    // Fixed at the first frame: the active sources on this object and below, in hierarchy order.
    std::vector<Ref<AudioSource>> audioList;
};

// Plays a sound through the sound player when there is one (its accessor logs when not).
inline void playSound(const std::string& name) {
    if (auto* s = SoundManager::Ins()) s->Play(name);
}

}  // namespace zt
