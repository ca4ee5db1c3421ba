#pragma once
// The one owner of the game's process-wide state. Every static that is not part of an object —
// a registered `single`, a current choice (the chosen level, the open zone), a callout installed
// from outside, a list or cache, a value the launcher configured — is declared as a
// ProcessWide<T>. Its declaration registers it here, at static initialisation (a static inside a
// function: at its first use), together with its starting value; a reset puts it back to that
// value. No list of them is kept by hand: a new piece of state is reset by being declared so.
//
// Each piece has one of three lifetimes, given in its declaration:
//   Scene    refers to the objects of one scene (lists of a scene's widgets, the chosen level
//            button): the engine resets it whenever it loads a scene, once the objects of the
//            scene it leaves are gone and before the new one is built.
//   Run      belongs to one engine's objects (a `single`, a callout that a component installs,
//            a scene request): the engine resets it, and Scene state, when it ends, once its
//            tree is gone. The default.
//   Process  set up once for the whole process (installed services and screens, the content
//            server, the package and clip caches, values the launcher configured): kept across
//            engines; reset only by ResetAll, with everything else (tests between cases).
// A `single` or a Ref to a scene's object already reads as none once its object is gone; the
// reset makes that certain, and puts the callouts and lists back as a fresh process has them.
//
// The game's own StaticClear operations are not resets of this registry: the scene flow calls
// them itself, at the points and in the order its passage gives. State that its own guard
// keeps (a set of busy names that each task's guard leaves) is not declared here: a reset
// under a running guard would break it.
//
// Main thread only: resets run on it, and registration runs at static initialisation or on
// the main thread.

#include <concepts>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace velmora {

enum class Lifetime { Scene, Run, Process };

class ProcessState {
public:
    ProcessState() = delete;

    // Scene state; called by the engine when it loads a scene.
    static void ResetScene();
    // Scene and Run state; called by the engine when it ends.
    static void ResetRun();
    // Everything, Process state included: a fresh process's state, for tests between cases.
    static void ResetAll();

    // How many pieces of state are registered with this lifetime.
    static std::size_t Count(Lifetime lifetime);

    // Used by ProcessWide: a piece of state at address `state` that `reset` puts back.
    using ResetFunction = void (*)(void* state);
    static void Register(void* state, Lifetime lifetime, ResetFunction reset);
    static void Unregister(void* state);

private:
    static void ResetUpTo(Lifetime widest);
};

namespace process_state_detail {

// Registers a piece of state for as long as it exists; copying it copies no registration.
template <class Owner, Lifetime lifetime>
class Registration {
public:
    explicit Registration(Owner* owner) : state(owner) {
        ProcessState::Register(owner, lifetime, [](void* p) { static_cast<Owner*>(p)->Reset(); });
    }
    ~Registration() { ProcessState::Unregister(state); }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    void* state;
};

}  // namespace process_state_detail

// A piece of process-wide state of class type: it is its value (the Ref, the map, the struct of
// callouts), used as that value is used, and registered for its lifetime's reset.
template <class T, Lifetime lifetime = Lifetime::Run>
class ProcessWide : public T {
public:
    ProcessWide() : T(), initial(static_cast<const T&>(*this)), registration(this) {}
    template <class... Args>
    requires std::constructible_from<T, Args...> &&
        (sizeof...(Args) > 0) explicit ProcessWide(Args&&... args)
        : T(std::forward<Args>(args)...),
          initial(static_cast<const T&>(*this)),
          registration(this) {}
    ProcessWide(const ProcessWide&) = delete;

    // Assigning sets the value (another piece's too, as a T); the registration stays. Only T's
    // assignments take part: this copy assignment, declared for a volatile source so that no
    // temporary can bind to it, keeps the implicit ones away, which would make `state = {}`
    // ambiguous for an aggregate T.
    using T::operator=;
    ProcessWide& operator=(const volatile ProcessWide&) = delete;

    // Puts the starting value back.
    void Reset() { T::operator=(initial); }

private:
    T initial;
    process_state_detail::Registration<ProcessWide, lifetime> registration;
};

// A piece of process-wide state of scalar type (a flag, a count, a configured number): it reads
// and writes as that scalar.
template <class T, Lifetime lifetime>
requires std::is_scalar_v<T>
class ProcessWide<T, lifetime> {
public:
    ProcessWide(T value = T()) : value(value), initial(value), registration(this) {}
    ProcessWide(const ProcessWide&) = delete;

    ProcessWide& operator=(T v) {
        value = v;
        return *this;
    }
    ProcessWide& operator=(const ProcessWide& other) {
        value = other.value;
        return *this;
    }
    operator T&() { return value; }
    operator const T&() const { return value; }
    T& operator+=(T v) { return value += v; }
    T& operator-=(T v) { return value -= v; }

    void Reset() { value = initial; }

private:
    T value;
    T initial;
    process_state_detail::Registration<ProcessWide, lifetime> registration;
};

}  // namespace velmora
