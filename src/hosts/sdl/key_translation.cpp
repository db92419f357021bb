#include "hosts/sdl/key_translation.h"

#include "hosts/shared/key_texts.h"

namespace tarnwick::sdl {

namespace {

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

std::optional<KeyText> pressedKeyText(SDL_Keycode key, Uint16 modifiers) {
    for (const SdlNamedKey& entry : namedKeys) {
        if (entry.key == key) return namedKeyText(entry.named);
    }
    // Ctrl+letter types a control character and no text.
    if ((modifiers & KMOD_CTRL) && key >= SDLK_a && key <= SDLK_z) {
        return controlKeyText(static_cast<char32_t>(key));
    }
    return std::nullopt;
}

bool isFullScreenToggle(SDL_Keycode key, Uint16 modifiers) {
    return key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT));
}

bool isScreenshotKey(SDL_Keycode key) { return key == SDLK_F12; }

std::optional<StickKey> stickKeyOf(SDL_Scancode place, SDL_Keycode key) {
    switch (place) {
    case SDL_SCANCODE_LEFT: return StickKey::left;
    case SDL_SCANCODE_RIGHT: return StickKey::right;
    case SDL_SCANCODE_UP: return StickKey::forward;
    case SDL_SCANCODE_DOWN: return StickKey::back;
    default: break;
    }
    if (place == SDL_SCANCODE_A || key == SDLK_a) return StickKey::climb;
    if (place == SDL_SCANCODE_C || key == SDLK_c) return StickKey::descend;
    return std::nullopt;
}

}  // namespace tarnwick::sdl
