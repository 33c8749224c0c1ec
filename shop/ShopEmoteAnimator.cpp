/*
 * Puts a figure of the selected skin under this object and has it play one celebrate emote.
 * Template builds the carrying object and sets emoteIdx; Start reads it once, so a later change
 * has no effect on the running figure.
 */
#include "shop/ShopEmoteAnimator.h"

#include <stdexcept>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "golfers/Skin.h"
#include "shop/SkinManager.h"

namespace swingshot {

void ShopEmoteAnimator::Start() {
    if (!SkinManager::Instance) throw std::logic_error("ShopEmoteAnimator needs the SkinManager");
    SkinManager& skins = *SkinManager::Instance;
    engine::GameObject& figure = skins.InstantiateSkin(gameObject().scene(), skins.skinIndex);
    figure.transform().SetParent(&transform(), false);
    figure.transform().SetLocalPosition(engine::Vec3(0));
    figure.transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
    Skin* skin = figure.GetComponent<Skin>();
    if (!skin) throw std::logic_error("ShopEmoteAnimator: the figure has no Skin");
    skin->Celebrate(emoteIdx);
}

engine::ObjectTemplate ShopEmoteAnimator::Template(int emoteIdx) {
    return engine::ObjectTemplate("EmoteAnimator" + std::to_string(emoteIdx), [emoteIdx](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& o = scene.CreateObject("EmoteAnimator");
        // Set as soon as the component exists, because Start reads it. The index is captured by
        // value, so the template can build further objects on its own.
        o.AddComponent<ShopEmoteAnimator>().emoteIdx = emoteIdx;
        return o;
    });
}

}  // namespace swingshot
