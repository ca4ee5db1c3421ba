#pragma once
// Position, scale and rotation of an object relative to its parent. Rotation is about the z
// axis only: everything in this game lies in the screen plane. UI objects use RectTransform,
// which derives from this and adds anchors and sizes.

#include "platform/core/Math.h"

namespace velmora {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : object(&owner) {}
    virtual ~Transform() = default;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *object; }
    Transform* parent() const;

    Vector3 localPosition;
    Vector3 localScale = Vector3::One();
    float localRotation = 0;  // degrees, counter-clockwise about z

    Vector3 position() const { return ParentToWorld(localPosition); }
    void SetPosition(Vector3 world) { localPosition = WorldToParent(world); }
    Vector3 lossyScale() const;

    // Local point of this transform to world, and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

protected:
    Vector3 ParentToWorld(Vector3 p) const;
    Vector3 WorldToParent(Vector3 p) const;

private:
    GameObject* object;
};

}  // namespace velmora
