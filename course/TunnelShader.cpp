/*
 * Drives the transparency of a tunnel material with a single fade routine at a time. Show and Hide
 * both stop the running fade before starting theirs, so two fades never write the value in the
 * same frame.
 */
#include "course/TunnelShader.h"

#include <stdexcept>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"

namespace swingshot {

void TunnelShader::Awake() {
    mr = GetComponent<engine::MeshRenderer>();
    // Failing here lets the other methods use mr and its material without testing them.
    if (!mr || !mr->material) throw std::logic_error("TunnelShader on '" + gameObject().name + "' needs a mesh with a material");
}

void TunnelShader::ShowHide() {
    Show();
    Invoke("Hide", 1.5f, [this] { Hide(); });
}

void TunnelShader::Show(const engine::Color& c1, const engine::Color& c2, float alpha) {
    StopRoutine(activeRoutine);
    // Undoes the switch-off that ends a fade to 0.
    gameObject().SetActive(true);
    mr->material->SetColor("_Tint", c1);
    mr->material->SetColor("_Tint1", c2);
    activeRoutine = StartRoutine(Fade(0, alpha, 0.33f));
}

void TunnelShader::Hide() {
    StopRoutine(activeRoutine);
    activeRoutine = StartRoutine(Fade(1, 0, 0.33f));
}

void TunnelShader::SetTransparency(float value) { mr->material->SetFloat("_Transparency", value); }

engine::Routine TunnelShader::Fade(float start, float end, float duration) {
    const float begin = engine::Time::time();
    for (;;) {
        const float e = engine::Time::time() - begin;
        if (e > duration) break;
        // Linear in elapsed time: 0.165 s into a 0.33 s fade from 0 to 1 gives 0.5.
        SetTransparency(start + (end - start) * e / duration);
        co_await engine::WaitFrame();
    }
    // The loop rarely lands exactly on the duration, so the end value is set explicitly.
    SetTransparency(end);
    if (end == 0) gameObject().SetActive(false);
}

}  // namespace swingshot
