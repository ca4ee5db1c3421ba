#pragma once
// A caption that shows one text of the current language's table and follows a change of
// language, for the menu's captions that are not among the localization's bound labels (the
// statistic window's average). It writes the text whenever the current table is another one
// than the one it last wrote from.

#include <memory>
#include <string>

#include "content/localization/LocalizationData.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace velmora {

class Text;

class TableCaption : public Component {
public:
    Ref<Text> label;
    // The table's text to show.
    std::string LocalizationData::*text = nullptr;

    // Writes the text of the current table when it is not the one written last; false while
    // there is no table, label or text to write.
    bool Refresh();

protected:
    void OnFrame() override { Refresh(); }

private:
    std::shared_ptr<const LocalizationData> written;
};

}  // namespace velmora
