#pragma once

#include <memory>

namespace engine {

// Liveness flag shared between an object and the weak references to it.
struct Lifetime {
    bool alive = true;
};

// Base of every object that others may observe through Ref<T>: the flag goes false when the
// object is destroyed, so a Ref never hands out a dangling pointer.
class Tracked {
public:
    Tracked() : lifetime(std::make_shared<Lifetime>()) {}
    virtual ~Tracked() { lifetime->alive = false; }
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    bool IsAlive() const { return lifetime->alive; }
    const std::shared_ptr<Lifetime>& GetLifetime() const { return lifetime; }

protected:
    void MarkDead() { lifetime->alive = false; }

private:
    std::shared_ptr<Lifetime> lifetime;
};

// A weak reference: reads as empty (false, Get() == nullptr) once its object is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr(object), life(object ? object->GetLifetime() : nullptr) {}
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr(other.Get()), life(ptr ? other.GetLifetimePtr() : nullptr) {}

    T* Get() const { return (life && life->alive) ? ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() {
        ptr = nullptr;
        life.reset();
    }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    const std::shared_ptr<Lifetime>& GetLifetimePtr() const { return life; }

private:
    T* ptr = nullptr;
    std::shared_ptr<Lifetime> life;
};

} // namespace engine
