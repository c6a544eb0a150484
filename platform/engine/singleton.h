#pragma once
// The singleton accessor shared by the play state, the sound player, the stage map's index,
// the mission guidance and the mission run: find the first live instance, cache it, and log
// the class's not-found message on every call that finds none.
#include "platform/engine/engine.h"

namespace zt {

template <class T>
T* findSingleton(Ref<T>& cache, const char* notFoundMessage) {
    if (!cache) cache.reset(Engine::current().findFirst<T>());
    if (!cache) {
        Engine::current().logError(notFoundMessage);
        return nullptr;
    }
    return cache.get();
}

}  // namespace zt
