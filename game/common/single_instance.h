#pragma once
// Base of the scene singletons (GameManager, GameSceneManager, CameraManager, EffectManager,
// ExhibitionManager): Instance() finds the scene's one T lazily and finds it again after a scene
// change, because the cached reference reads as empty once its object is destroyed.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/objects.h"
#include "engine/core/registry.h"

namespace game {

template <class T> class SingleInstance : public engine::Component {
 public:
  // The live T of the loaded scenes. When there is none, a new object "Singleton of<TypeName>" is
  // made with a fresh T (its Awake runs inside this call); Init() runs only for a found instance.
  static T& Instance();
  // Whether an instance is cached or can be found, without creating one.
  static T* TryInstance();

  virtual void Init() {}

 private:
  static inline engine::Ref<T> instance;
};

template <class T> T* SingleInstance<T>::TryInstance() {
  if (T* t = instance.get()) return t;
  T* found = engine::FindObjectOfType<T>();
  if (found) {
    instance = found;
    found->Init();
  }
  return found;
}

template <class T> T& SingleInstance<T>::Instance() {
  if (T* t = TryInstance()) return *t;
  const engine::TypeInfo* info = engine::ComponentRegistry::Get().Find(typeid(T));
  std::string typeName = info ? info->name : std::string(typeid(T).name());
  engine::GameObject* holder = engine::CreateObject("Singleton of" + typeName);
  T* made = holder->AddComponent<T>();
  instance = made;
  return *made;
}

}  // namespace game
