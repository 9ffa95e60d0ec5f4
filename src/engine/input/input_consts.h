// The numbers of the actions in content/input/actions.yaml. The others there are read by name.
#pragma once

namespace pimlet::InputConsts::Action {

constexpr int Horizontal = 0;
constexpr int Vertical = 1;
constexpr int Jump = 2;
constexpr int Sprint = 3;
constexpr int Crouch = 4;
constexpr int Emote = 5;
constexpr int CameraHorizontal = 6;
constexpr int CameraVertical = 7;
constexpr int CameraZoom = 8;
constexpr int CameraSwitch = 10;
constexpr int UIHorizontal = 11;
constexpr int UIVertical = 12;
constexpr int UISubmit = 13;
constexpr int UICancel = 14;
constexpr int UIPause = 15;

} // namespace pimlet::InputConsts::Action
