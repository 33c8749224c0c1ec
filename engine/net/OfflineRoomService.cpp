#include "engine/net/RoomService.h"

namespace engine {

namespace {
class OfflineRoomService final : public RoomService {
public:
    void SetNickname(std::string_view n) override { nickname_ = std::string(n); }
    const std::string& nickname() const override { return nickname_; }

private:
    std::string nickname_;
};
}  // namespace

std::unique_ptr<RoomService> MakeOfflineRoomService() { return std::make_unique<OfflineRoomService>(); }

}  // namespace engine
