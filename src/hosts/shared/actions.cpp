/*
 * Finds an action by its exact settings name, case included, in table order.
 */
#include "hosts/shared/actions.h"

namespace tarnwick {

std::optional<Action> actionNamed(std::string_view name) {
    for (const ActionEntry& entry : actionTable) {
        if (entry.name == name) return entry.action;
    }
    return std::nullopt;
}

}  // namespace tarnwick
