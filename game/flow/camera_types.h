#pragma once
// Registration of the camera components and the level scene builder, called from RegisterFlowTypes.
namespace game {
void RegisterCameraAndLevelTypes();
}
