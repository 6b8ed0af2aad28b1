#pragma once

namespace kit {

// Registers the kit's layout components ("KitButton" and the screen-fitting components) with
// the engine's component registry. The game calls it with its own registrations.
void RegisterKitComponents();

} // namespace kit
