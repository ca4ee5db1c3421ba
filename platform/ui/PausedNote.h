#pragma once
// The note a window shows while the game stands still for lost focus or minimising: the
// picture dimmed to 60 % and a centred card with one word ("Paused", in the player's
// language). It is an overlay canvas over everything else, made the first time it is shown
// (and again should a scene load have taken it), hidden otherwise; nothing under it can be
// tapped while it shows, and it never takes part in the game's frames, which do not run then.
// Main thread only.

#include <string>

#include "platform/core/Object.h"

namespace velmora {

class GameObject;
class Text;

class PausedNote {
public:
    PausedNote() = default;
    ~PausedNote();
    PausedNote(const PausedNote&) = delete;
    PausedNote& operator=(const PausedNote&) = delete;

    // Over every canvas of the game, the developer overlay and a stand-in advertisement too.
    static constexpr int sortingOrder = 32500;
    // What is left of the picture's brightness under the note.
    static constexpr float pictureBrightness = 0.6f;

    void Show(const std::string& text);
    void Hide();
    bool Shown() const;

    // The note's objects, or null while it was never shown (tests look at them).
    GameObject* Root() const { return root.get(); }
    const Text* Label() const { return label.get(); }

private:
    void Build();

    Ref<GameObject> root;
    Ref<Text> label;
};

}  // namespace velmora
