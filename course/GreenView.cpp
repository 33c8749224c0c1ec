/*
 * Compares the green's beamPlaying with the emitter's own state each late update, and starts or
 * stops the emitter only when they differ.
 */
#include "course/GreenView.h"

#include "course/Green.h"
#include "engine/render/ParticleSystem.h"

namespace swingshot {

void GreenView::LateUpdate() {
    const Green* green = GetComponent<Green>();
    if (!green || !beam) return;
    if (green->beamPlaying && !beam->isEmitting()) beam->Play();
    if (!green->beamPlaying && beam->isEmitting()) {
        beam->Stop();
        beam->Clear();
    }
}

}  // namespace swingshot
