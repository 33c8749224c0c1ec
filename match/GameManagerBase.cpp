/*
 * Links the session to the connection events while enabled; a link already attached is left alone.
 */
#include "match/GameManagerBase.h"

#include "online/GameConnectionManager.h"

namespace swingshot {

void GameManagerBase::OnEnable() {
    if (gameConnectionManager && !link_.attached()) link_.Attach(*gameConnectionManager, *this);
}

void GameManagerBase::OnDisable() { link_.Detach(); }

}  // namespace swingshot
