#pragma once
// Key: the keyboard keys the game and its tools can ask about.
// Letters and digits have their ASCII codes (upper-case letters), so a character maps onto a key
// without a table: KeyFromChar('j') == Key::J.

#include <cstdint>

namespace ks {

enum class Key : uint8_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = '0',
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 'A',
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
    LeftArrow = 128,
    RightArrow,
    UpArrow,
    DownArrow,
};

// Number of distinct key codes (for tables indexed by key).
constexpr int kKeyCodeCount = 256;

// The key of a letter (either case), digit, space, tab, return or escape character; Key::None otherwise.
constexpr Key KeyFromChar(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<Key>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<Key>(c);
    switch (c) {
        case ' ':
            return Key::Space;
        case '\t':
            return Key::Tab;
        case '\r':
        case '\n':
            return Key::Return;
        case 27:
            return Key::Escape;
        default:
            return Key::None;
    }
}

}  // namespace ks
