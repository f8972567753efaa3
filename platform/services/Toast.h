#pragma once
// A short notice at the bottom of the screen, over everything, that fades
// after a few seconds of real time and survives scene loads until then.
// Made by services that must tell the player where something went (a share).
#include <string>

namespace mamori {

class Engine;
class GameObject;

inline constexpr const char* kToastName = "Toast";

// The toast's root object ("Toast"); an earlier toast still shown is replaced.
GameObject* ShowToast(Engine& engine, const std::string& text, float seconds = 4);

}  // namespace mamori
