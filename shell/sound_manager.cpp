/*
 * Plays and stops sounds by the name of the object that carries them, from a list gathered once in
 * start and kept across scene loads.
 */
#include "shell/sound_manager.h"

#include "platform/engine/singleton.h"

namespace zt {

Ref<SoundManager> SoundManager::instance;

SoundManager* SoundManager::Ins() { return findSingleton(instance, "SoundManager Not Found"); }

void SoundManager::start() {
    engine().keepAcrossLoads(&object());
    std::vector<AudioSource*> found;
    object().collectInChildren(found, false);
    audioList.assign(found.begin(), found.end());
}

// Every source whose object has this name plays; an unknown name, or a call before start, does
// nothing.
void SoundManager::Play(const std::string& audioName) {
    for (auto& s : audioList)
        if (s && s->object().name() == audioName) s->Play();
}

void SoundManager::Stop(const std::string& audioName) {
    for (auto& s : audioList)
        if (s && s->object().name() == audioName) s->Stop();
}

void SoundManager::describe(ClassInfo<SoundManager>& c) {
    c.op("Play", &SoundManager::Play).sound();
    c.op("Stop", &SoundManager::Stop).sound();
}

}  // namespace zt
