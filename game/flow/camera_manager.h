#pragma once
// The play camera, at the bottom of a three-level rig (root → parent → camera) that travels with
// the player. While the run goes on the parent glides back along its local z as the blade grows,
// at one unit per second; at the end of the road the rig cuts to the finale view (root moved and
// tilted in 0.7 s, field of view widened to 60 in 0.5 s). The camera never chases the player itself.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/common/events.h"
#include "game/common/single_instance.h"

namespace engine {
class Camera;
}

namespace game {

class CameraManager : public SingleInstance<CameraManager> {
 public:
  static void Describe();
  engine::Ref<engine::Camera> camera;            // set at creation: the camera on this object
  engine::Ref<engine::GameObject> cameraRoot;    // set at creation: the parent's parent
  engine::Ref<engine::GameObject> cameraParent;  // set at creation: this object's parent
  engine::Ref<engine::GameObject> self;          // set at creation
  engine::Ref<engine::GameObject> target;        // assigned in the scene; required
  bool isFollowTaget = true;
  engine::Vec3 distancePlayer{0};
  engine::Vec3 aimFollowPos{0};
  engine::Vec3 cameraRootPos{0};
  engine::Vec3 cameraRootRotation{0};
  engine::Quat differenceRotation{1, 0, 0, 0};
  engine::Vec3 followSpeed{10, 10, 20};
  engine::Vec3 followRatio{1, 1, 1};
  engine::Vec3 curFollowSpeed{0};
  float stretch = 0;  // where the parent should sit on its local z; negative is backwards

  // Creation also starts listening for the play world's camera cues (CameraCue), until destruction.
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // With the player's total gain: the parent heads for z = −0.05 × value.
  void SetStretch(float value);
  void CutCamera();
  engine::Routine ChangeCameraFieldOfView(float value);

  // The camera's field of view (degrees); 0 without a camera.
  float FieldOfView() const;

 private:
  void BindCamera();
  void SetFieldOfView(float degrees);

  Subscription cues_;
};

}  // namespace game
