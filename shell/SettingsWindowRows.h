#pragma once
// The settings window's rows for what a desktop player expects besides the music and language
// toggles: the music and sound-effect volumes (sliders over the two sound groups), and, while
// the game runs in a window, full screen and the frame-rate cap (buttons that change the window
// through WindowControls). Each row's caption and value follow the current language. The rows
// go under the window's existing lines, in its line spacing; the choices are written to the
// settings file by the app as the window is left.

#include "shell/MenuScene.h"

namespace velmora {

class GameObject;

// The frame-rate caps the frame-rate button steps through; 0 follows the display.
inline constexpr int frameRateCapChoices[] = {0, 30, 60, 120, 144};

// The names of the rows' objects under the settings window.
inline constexpr const char* musicVolumeSliderName = "MusicVolume";
inline constexpr const char* effectsVolumeSliderName = "EffectsVolume";
inline constexpr const char* fullScreenButtonName = "FullScreen";
inline constexpr const char* frameRateButtonName = "FrameRate";

// Adds the rows to the settings window, below its first `linesAbove` lines.
void AddPlayerSettingsRows(const MenuSceneData& data, GameObject* settingsWindow, int linesAbove);

}  // namespace velmora
