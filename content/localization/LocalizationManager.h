#pragma once
// The localization component: the current language, read from and saved to the preference
// store, and the texts of every label in that language.
//
// The labels, the card texts and the language toggle are written with the menu; for now this
// component keeps the current language, saved under "Lang" (authoritative, read at every menu
// start) and "Language" (written once, read only on creation).

#include "content/localization/Language.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace velmora {

class LocalizationManager : public Component {
public:
    static inline Ref<LocalizationManager> single;

    // The language the component is configured with; replaced from the store on creation.
    Language currentLanguage = Language::English;

    // At menu start: the saved language becomes current (English and saved on a first start).
    static void CreateLocalizationData();
    static Language CurrentLanguage();

protected:
    void OnCreate() override;
};

}  // namespace velmora
