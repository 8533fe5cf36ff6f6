#pragma once
// MonoSingleton<T>: the base of components of which each scene has one, reached through T::Instance().
// Design notes:
// - The instance is a weak handle: once its component is destroyed (every scene reload destroys it) the
//   handle resolves to none and the next Instance() looks again, so nothing of the old scene survives.
// - Instance() finds the first active, enabled T in the active scene; when there is none it creates a
//   scene object named after the type ("GameManager") with a T on it, whose Awake runs at once.
// - The base neither keeps its object alive across loads nor removes a second T; a scene holds at most one.
// - A derived class that overrides OnDestroy calls MonoSingleton<T>::OnDestroy() too.

#include <string>
#include <typeinfo>

#include "engine/runtime/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ks {

namespace detail {
// The bare class name of a singleton type, as its created object is named ("GameManager").
std::string SingletonObjectName(const std::type_info& type);
}  // namespace detail

template <class T>
class MonoSingleton : public Component {
public:
    // The scene's T, found or created on first use.
    static T& Instance() {
        if (T* alive = instance_.Get()) return *alive;
        Scene& scene = SceneManager::ActiveScene();
        T* found = scene.FindFirstObjectOfType<T>();
        if (!found) {
            GameObject& object = scene.CreateGameObject(detail::SingletonObjectName(typeid(T)));
            found = &object.AddComponent<T>();
        }
        instance_.Reset(found);
        return *found;
    }

    // The instance taken by an earlier Instance(), if it is still alive; never searches or creates.
    static T* ExistingInstance() { return instance_.Get(); }

protected:
    // Forgets the instance when it is this component.
    void OnDestroy() override {
        if (instance_.Get() == static_cast<T*>(this)) instance_.Reset();
    }

private:
    static inline Ref<T> instance_;
};

}  // namespace ks
