/*
 * Turns the held keys into one stick reading, pairing opposite arrows on each axis through
 * heldAxis.
 */
#include "hosts/shared/keyboard_stick.h"

namespace tarnwick {

StickReading KeyboardStick::reading() const {
    return StickReading{
        heldAxis(held(StickKey::left), held(StickKey::right)),
        heldAxis(held(StickKey::forward), held(StickKey::back)),
        held(StickKey::climb),
        held(StickKey::descend),
    };
}

}  // namespace tarnwick
