/*
 * Turns SDL's key and text events into stick changes, window actions and typed keys, as the
 * bindings say. A press and the text it types come as two events: pressed decides about both and
 * leaves its verdict on the text in dropText_, which typedText reads and clears. One translator
 * must therefore see the events in the order they came.
 */
#include "hosts/sdl/key_translation.h"

#include "hosts/shared/key_texts.h"

namespace tarnwick::sdl {

namespace {

// Two SDL keys may share a named key, as the two Enter keys do.
struct SdlNamedKey {
    SDL_Keycode key;
    NamedKey named;
};

// clang-format off
constexpr SdlNamedKey namedKeys[] = {
    {SDLK_RETURN, NamedKey::Enter},   {SDLK_KP_ENTER, NamedKey::Enter},
    {SDLK_ESCAPE, NamedKey::Escape},  {SDLK_BACKSPACE, NamedKey::Backspace},
    {SDLK_TAB, NamedKey::Tab},
    {SDLK_F1, NamedKey::F1},   {SDLK_F2, NamedKey::F2},   {SDLK_F3, NamedKey::F3},
    {SDLK_F4, NamedKey::F4},   {SDLK_F5, NamedKey::F5},   {SDLK_F6, NamedKey::F6},
    {SDLK_F7, NamedKey::F7},   {SDLK_F8, NamedKey::F8},   {SDLK_F9, NamedKey::F9},
    {SDLK_F10, NamedKey::F10},
    {SDLK_HOME, NamedKey::Home},         {SDLK_UP, NamedKey::Up},
    {SDLK_PAGEUP, NamedKey::PageUp},     {SDLK_LEFT, NamedKey::Left},
    {SDLK_RIGHT, NamedKey::Right},       {SDLK_END, NamedKey::End},
    {SDLK_DOWN, NamedKey::Down},         {SDLK_PAGEDOWN, NamedKey::PageDown},
    {SDLK_INSERT, NamedKey::Insert},     {SDLK_DELETE, NamedKey::Delete},
};
// clang-format on

}  // namespace

// The table is searched before Ctrl is looked at, so Ctrl+Enter is still Enter.
std::optional<KeyText> pressedKeyText(SDL_Keycode key, Uint16 modifiers) {
    for (const SdlNamedKey& entry : namedKeys) {
        if (entry.key == key) return namedKeyText(entry.named);
    }
    // Ctrl+letter types a control character and no text.
    if ((modifiers & KMOD_CTRL) && key >= SDLK_a && key <= SDLK_z) {
        // SDL's codes for the letter keys are the lower-case characters themselves, so the code
        // passes as a character.
        return controlKeyText(static_cast<char32_t>(key));
    }
    return std::nullopt;
}

bool isAltEnter(SDL_Keycode key, Uint16 modifiers) {
    return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT);
}

KeyEffect KeyTranslator::translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Keysym& key = event.key.keysym;
        if (event.type == SDL_KEYDOWN) return pressed(event.key);
        KeyEffect effect;
        // A release matters only to the stick. It is looked up without regard to modifiers, as the
        // press is, so Alt pressed in between does not leave the stick held.
        if (const auto action = bindings_.keyAction(key.scancode, key.sym)) {
            if (const auto stick = stickKeyOf(*action)) effect.stick = {{*stick, false}};
        }
        return effect;
    }
    case SDL_TEXTINPUT: return typedText(event.text.text);
    default: return {};
    }
}

KeyEffect KeyTranslator::pressed(const SDL_KeyboardEvent& event) {
    const SDL_Keysym& key = event.keysym;
    const bool again = event.repeat != 0;
    const std::optional<Action> action = bindings_.keyAction(key.scancode, key.sym);
    const std::optional<StickKey> stick = action ? stickKeyOf(*action) : std::nullopt;
    KeyEffect effect;
    if (stick) effect.stick = {{*stick, true}};
    // Assumed for every press; the two branches whose text is still to come take it back.
    dropText_ = true;
    // Tested before the bindings, so a binding of Enter cannot take Alt+Enter away.
    if (isAltEnter(key.sym, key.mod)) {
        if (!again) effect.window = Action::fullScreen;
    } else if (!action) {
        // An unbound key types as usual, its auto-repeat included.
        dropText_ = false;
        if (const auto text = pressedKeyText(key.sym, key.mod)) effect.typed.push_back(*text);
    } else if (*action == Action::end) {
        // The key's own text is dropped: a Q bound to end types one space and no q, and SPACE
        // itself does not type two.
        if (!again) effect.typed.push_back(KeyText::character(' '));
    } else if (!stick) {
        if (!again) effect.window = *action;
    } else if (!again) {
        // First press of a stick key. On a repeat no branch is taken, and dropText_ stays set to
        // swallow the repeated letter.
        if (const auto text = pressedKeyText(key.sym, key.mod)) {
            effect.typed.push_back(*text);
        } else if ((key.sym & SDLK_SCANCODE_MASK) || key.sym == SDLK_UNKNOWN) {
            // A key that types nothing of its own (a modifier, the number
            // pad's keys) still has to start the flight.
            effect.typed.push_back(KeyText::character('\r'));
        } else {
            dropText_ = false;  // its own text follows
        }
    }
    return effect;
}

KeyEffect KeyTranslator::typedText(const char* text) {
    KeyText keys[SDL_TEXTINPUTEVENT_TEXT_SIZE];
    const int count = textKeys(text, keys, SDL_TEXTINPUTEVENT_TEXT_SIZE);
    // Only a text of a single key is taken for the press's own; a longer one is typed in full. The
    // flag is cleared either way, so one press never silences more than one text event.
    const bool dropped = dropText_ && count == 1;
    dropText_ = false;
    KeyEffect effect;
    if (dropped) return effect;
    const bool spaceEnds = bindings_.spaceEnds();
    for (int i = 0; i < count; ++i) {
        // SPACE bound elsewhere, or nowhere, still starts the flight.
        const bool space = keys[i].view() == " ";
        effect.typed.push_back(space && !spaceEnds ? KeyText::character('\r') : keys[i]);
    }
    return effect;
}

}  // namespace tarnwick::sdl
