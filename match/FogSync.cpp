/*
 * Copies GameManager's fog end distance into the scene's render settings in LateUpdate; without a
 * GameManager the settings stay as they are.
 */
#include "match/FogSync.h"

#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "match/GameManager.h"

namespace swingshot {

void FogSync::LateUpdate() {
    if (GameManager::Instance) engine::RenderSettings::Of(gameObject().scene()).fogEndDistance = GameManager::Instance->fogEndDistance;
}

}  // namespace swingshot
