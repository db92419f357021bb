// Where each attitude of the flight model has its slot (horizon_table.h).

#include "cockpit/shortcuts/horizon_table.h"

namespace tarnwick {

namespace {

constexpr int16_t lastBankLeft = 14;     // banks 0 to 14: slots 0 to 14
constexpr int16_t firstBankRight = 346;  // 346 to 358: slots 15 to 27
constexpr int16_t lastBankRight = 358;
constexpr int16_t lastPitchDown = 19;  // pitches 0 to 19: slots 0 to 19
constexpr int16_t firstPitchUp = 348;  // 348 to 359: slots 20 to 31
constexpr int16_t lastPitchUp = 359;

int bankSlot(int16_t angle) {
    if (angle >= 0 && angle <= lastBankLeft) return angle;
    if (angle >= firstBankRight && angle <= lastBankRight) return lastBankLeft + 1 + angle - firstBankRight;
    return -1;
}

int pitchSlot(int16_t angle) {
    if (angle >= 0 && angle <= lastPitchDown) return angle;
    if (angle >= firstPitchUp && angle <= lastPitchUp) return lastPitchDown + 1 + angle - firstPitchUp;
    return -1;
}

}  // namespace

int HorizonTable::slotOf(int16_t bankAngle, int16_t pitchAngle) {
    const int bank = bankSlot(bankAngle);
    const int pitch = pitchSlot(pitchAngle);
    if (bank < 0 || pitch < 0) return -1;
    return bank * pitchSlots + pitch;
}

}  // namespace tarnwick
