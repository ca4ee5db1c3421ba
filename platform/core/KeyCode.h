#pragma once
// The keys the game and its developer tools read. The desktop backend maps its own key codes
// onto these; a key without an entry here never reaches the game.

namespace velmora {

enum class KeyCode {
    Space,
    Escape,
    Return,
    Backspace,
    Tab,
    LeftAlt,
    RightAlt,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Count  // not a key: the number of keys above
};

}  // namespace velmora
