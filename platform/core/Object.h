#pragma once
// Lifetime tracking for engine objects. A Ref<T> is a non-owning handle that reads as null once
// its object has been destroyed, which is how "an instance destroyed with its scene counts as
// none" works for every static `single` in the game. Such statics are declared as
// ProcessWide<Ref<T>> (ProcessState.h, included here for them), so that the engine also lets
// go of them when it ends.

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/core/ProcessState.h"

namespace velmora {

class Object {
public:
    Object() : lifetime(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<void> Lifetime() const { return lifetime; }

private:
    std::shared_ptr<char> lifetime;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : pointer(object) {
        if (object != nullptr) life = object->Lifetime();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : pointer(other.Unchecked()), life(other.LifeToken()) {}

    // Null once the object is gone.
    T* get() const { return life.expired() ? nullptr : pointer; }
    T* operator->() const {
        T* p = get();
        assert(p != nullptr && "Ref used after its object was destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { *this = Ref(); }

    T* Unchecked() const { return pointer; }
    const std::weak_ptr<void>& LifeToken() const { return life; }

private:
    T* pointer = nullptr;
    std::weak_ptr<void> life;
};

}  // namespace velmora
