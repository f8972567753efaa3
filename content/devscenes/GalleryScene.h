#pragma once
// "Gallery": one screen that shows every piece of the screen layer at once
// (UI widgets, world renderers, particles, frame animations, the tap effect),
// to check the drawing by eye in a single screenshot.
namespace mamori {

class Engine;

inline constexpr const char* kGalleryScene = "Gallery";

void RegisterGalleryScene(Engine& engine);

}  // namespace mamori
