#pragma once
#include "engine/core/Math.h"

namespace swingshot::ui {

/// The colours every screen is drawn in: bright and saturated, with dark navy outlines so text
/// reads over the course.
namespace Palette {
inline constexpr engine::Color kNavy = engine::Color::FromBytes(0x14, 0x2a, 0x5c);
/// Navy over the 3D view, letting a little of it through.
inline constexpr engine::Color kNavyGlass = engine::Color::FromBytes(0x14, 0x2a, 0x5c, 190);
inline constexpr engine::Color kSky = engine::Color::FromBytes(0x2f, 0x8c, 0xff);
inline constexpr engine::Color kSun = engine::Color::FromBytes(0xff, 0xd2, 0x3f);
inline constexpr engine::Color kSunDark = engine::Color::FromBytes(0xc7, 0x85, 0x00);
inline constexpr engine::Color kGrass = engine::Color::FromBytes(0x4c, 0xd9, 0x64);
inline constexpr engine::Color kGrassDark = engine::Color::FromBytes(0x1f, 0x7a, 0x2e);
inline constexpr engine::Color kCoral = engine::Color::FromBytes(0xff, 0x4d, 0x5e);
inline constexpr engine::Color kCoralDark = engine::Color::FromBytes(0x9c, 0x1c, 0x2c);
inline constexpr engine::Color kBerry = engine::Color::FromBytes(0xc8, 0x4d, 0xff);
inline constexpr engine::Color kBerryDark = engine::Color::FromBytes(0x6a, 0x1f, 0x9c);
inline constexpr engine::Color kWhite = engine::Color::White();
/// The veil behind a popup.
inline constexpr engine::Color kDim = engine::Color::FromBytes(0x05, 0x0c, 0x1e, 150);
}  // namespace Palette

/// The two colours of a chunky button: its bright face and the dark lip under it.
struct ButtonColors {
    engine::Color face;
    engine::Color lip;
};

inline constexpr ButtonColors kGreenButton{Palette::kGrass, Palette::kGrassDark};
inline constexpr ButtonColors kRedButton{Palette::kCoral, Palette::kCoralDark};
inline constexpr ButtonColors kBlueButton{Palette::kSky, Palette::kNavy};
inline constexpr ButtonColors kGoldButton{Palette::kSun, Palette::kSunDark};

}  // namespace swingshot::ui
