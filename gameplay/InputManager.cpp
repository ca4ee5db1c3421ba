#include "gameplay/InputManager.h"

#include "gameplay/BodyPart.h"
#include "gameplay/GameManager.h"
#include "gameplay/UIGameManager.h"
#include "platform/core/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Physics2D.h"
#include "platform/ui/Camera.h"

namespace velmora {

namespace {

constexpr float rayDistance = 10.0f;

}  // namespace

InputManager::InputManager() : skipFirstVideo([] { UIGameManager::_SkipFirstVideo(); }) {}

void InputManager::OnFirstFrame() {
    GameObject* cameraObject = GameObject::Find(Camera::MainCameraName);
    mainCam = cameraObject != nullptr ? cameraObject->GetComponent<Camera>() : nullptr;
    rayMask = Layers::Mask({"UI", "Default"});
    defaultLayer = Layers::NameToLayer("Default");
}

void InputManager::OnFrame() {
    if (GameManager::isStarted()) {
        if (Input::GetMouseButtonUp(0)) RouteTap();
        return;
    }
    if (Input::GetKey(KeyCode::Space) || Input::GetKey(KeyCode::Escape)) {
        if (skipFirstVideo) skipFirstVideo();
    }
}

void InputManager::RouteTap() {
    // Without a main camera there is no ray, and the tap does nothing.
    if (mainCam == nullptr) return;
    // The ray from an orthographic camera runs straight into the screen: its origin is the
    // pointer's world point, and reduced to x and y its direction is zero.
    const Vector2 pointer = Input::MousePosition();
    const Vector3 origin = mainCam->ScreenToWorldPoint(Vector3(pointer.x, pointer.y, 0));
    const Vector2 direction{0, 0};
    const RaycastHit2D hit = Physics2D::Raycast(origin.XY(), direction, rayDistance, rayMask);
    if (!hit || hit.collider->gameObject()->layer != defaultLayer) return;
    if (BodyPart* part = hit.collider->gameObject()->GetComponent<BodyPart>()) part->OnClick();
}

}  // namespace velmora
