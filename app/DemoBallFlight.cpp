/*
 * Works out the ball's place from the clock instead of adding up steps, so a slow frame cannot
 * bend the arc. Update splits the time into cycles of flight and rest, and keeps just the last
 * cycle number and a landed flag, so that sounds and effects fire once per cycle.
 */
#include "app/DemoBallFlight.h"

#include "engine/audio/AudioSource.h"
#include "engine/loop/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"

namespace swingshot {

engine::Vec3 DemoBallFlight::PointAt(float t) const { return start + velocity * t + 0.5f * gravity * t * t; }

std::vector<engine::Vec3> DemoBallFlight::Path(int count) const {
    std::vector<engine::Vec3> out;
    // Two points at least, as the spacing divides by count - 1.
    count = std::max(count, 2);
    for (int i = 0; i < count; ++i) out.push_back(PointAt(flightTime * static_cast<float>(i) / (count - 1)));
    return out;
}

void DemoBallFlight::Update() {
    const float period = flightTime + restTime;
    // The demo's flight is decoration: it holds while the screen rests.
    const double now = engine::Engine::Current().ambientTime() + phase;
    const int cycle = static_cast<int>(std::floor(now / period));
    // Subtracted in double so that a long-running clock does not blur the small remainder.
    const float t = static_cast<float>(now - cycle * static_cast<double>(period));
    if (cycle != lastCycle_) {
        lastCycle_ = cycle;
        landed_ = false;
        if (auto* tr = trail.Get()) tr->Clear();
        // A first cycle joined midway, through `phase`, stays silent.
        if (auto* a = launchSound.Get(); a && t < 0.1f) a->Play();
    }
    if (t < flightTime) {
        transform().SetPosition(PointAt(t));
    } else {
        transform().SetPosition(PointAt(flightTime));
        if (!landed_) {
            landed_ = true;
            if (auto* b = landingBurst.Get()) {
                b->transform().SetPosition(PointAt(flightTime));
                b->Stop();
                b->Play();
            }
            if (auto* a = landingSound.Get()) a->Play();
        }
    }
}

}  // namespace swingshot
