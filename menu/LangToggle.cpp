/*
 * Flips the toggle and turns the language to match, for a tap and for the localization's callout
 * alike.
 */
#include "menu/LangToggle.h"

#include "content/localization/LocalizationManager.h"
#include "platform/core/Engine.h"

namespace velmora {

void LangToggle::OnCreate() {
    if (!RegisterSingle(single, this)) return;
    LocalizationManager::callouts.ChangeLang = [] { ChangeLang(); };
}

void LangToggle::OnClick() {
    Sound();
    ChangeLang();
}

void LangToggle::ChangeLang() {
    LangToggle* toggle = single.get();
    if (toggle == nullptr) return;
    // Flipped first, because isOn then picks the language.
    toggle->ChangeToggle();
    LocalizationManager::TurnLang(toggle->isOn ? Language::English : Language::Russian);
}

}  // namespace velmora
