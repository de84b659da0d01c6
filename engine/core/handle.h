#pragma once
// Non-owning references to scene objects and components that read as empty once their target is
// destroyed. Every scene object and component derives from Trackable; a Ref holds a weak token,
// never the object, so holding one never keeps anything alive and never dangles.
#include <memory>

namespace engine {

class Trackable {
 public:
  Trackable() : token_(std::make_shared<Trackable*>(this)) {}
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() = default;

  std::weak_ptr<Trackable*> Token() const { return token_; }

 protected:
  friend class SceneGraph;
  // Makes every Ref to this read empty at once, before the destructor has run (destruction of a
  // subtree calls this top-down so that callbacks during teardown never reach a half-gone object).
  void ExpireRefs() { token_.reset(); }

 private:
  std::shared_ptr<Trackable*> token_;
};

template <class T> class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) token_ = static_cast<const Trackable*>(target)->Token();
  }

  T* get() const {
    auto strong = token_.lock();
    return strong ? static_cast<T*>(*strong) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { token_.reset(); }

 private:
  std::weak_ptr<Trackable*> token_;
};

}  // namespace engine
