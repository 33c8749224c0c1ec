/*
 * Toggles the shot icons and their holder: with three icons and two shots left, indices 0 and 1
 * show; zero or less hides all.
 */
#include "match/ShotsUI.h"

#include "engine/scene/GameObject.h"

namespace swingshot {

void ShotsUI::Start() { Hide(); }

void ShotsUI::SetShotsLeft(int shotsLeft) {
    for (size_t i = 0; i < shots.size(); ++i) shots[i]->SetActive(static_cast<int>(i) < shotsLeft);
}

void ShotsUI::Show() { gameObject().SetActive(true); }
void ShotsUI::Hide() { gameObject().SetActive(false); }

}  // namespace swingshot
