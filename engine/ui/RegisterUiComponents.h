#pragma once

namespace engine {

// Registers the layout components of the UI: "RectTransform", "Image", "Text", "Button",
// "Canvas", "CanvasScaler", "CanvasGroup", "RectMask", "ParticleSystem", "Animation" and
// "AnimationStatePlayer", and the loader of animation clips ("Animations/..." as JSON).
// Called from the registry's built-in list; content/README.md lists their properties.
void RegisterUiComponents();

} // namespace engine
