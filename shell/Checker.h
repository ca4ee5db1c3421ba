#pragma once
// Removes its own object as soon as it is created: a marker that a scene can carry for
// objects that must never be present at run time.

#include "platform/core/Component.h"

namespace velmora {

class Checker : public Component {
protected:
    void OnCreate() override;
};

}  // namespace velmora
