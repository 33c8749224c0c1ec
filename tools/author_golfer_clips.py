#!/usr/bin/env python3
"""Writes the golfer's animation clips and state machine to assets/animations/.

The clips are authored here as pose tables (Euler degrees per bone at normalised times) and
written out as data files; run it again after changing a pose. `--check` prints where the club
head is through the swing, computed with the figure's rest offsets, to see the wind-up shape.
"""
import json
import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "animations")

# Rest offsets of the golfer figure (parent-relative, metres); must match golfers/GolferRig.cpp.
REST = {
    "Hips": (None, (0, 0.95, 0)),
    "Spine": ("Hips", (0, 0.12, 0)),
    "Chest": ("Spine", (0, 0.20, 0)),
    "Neck": ("Chest", (0, 0.22, 0)),
    "Head": ("Neck", (0, 0.10, 0)),
    "LeftUpperArm": ("Chest", (-0.20, 0.17, 0)),
    "LeftLowerArm": ("LeftUpperArm", (0, -0.28, 0)),
    "LeftHand": ("LeftLowerArm", (0, -0.25, 0)),
    "RightUpperArm": ("Chest", (0.20, 0.17, 0)),
    "RightLowerArm": ("RightUpperArm", (0, -0.28, 0)),
    "RightHand": ("RightLowerArm", (0, -0.25, 0)),
    "Club": ("RightHand", (0, -0.04, 0)),
    "ClubHead": ("Club", (0, -0.90, 0.04)),
    "LeftUpperLeg": ("Hips", (-0.10, -0.05, 0)),
    "LeftLowerLeg": ("LeftUpperLeg", (0, -0.43, 0)),
    "LeftFoot": ("LeftLowerLeg", (0, -0.42, 0)),
    "RightUpperLeg": ("Hips", (0.10, -0.05, 0)),
    "RightLowerLeg": ("RightUpperLeg", (0, -0.43, 0)),
    "RightFoot": ("RightLowerLeg", (0, -0.42, 0)),
}
# The club hangs a little forward of the hand when nothing else says otherwise.
CLUB_REST = (-10, 0, 0)

# ---------------------------------------------------------------- poses

STAND = {
    "Hips": (0, 0, 0), "Spine": (0, 0, 0), "Chest": (0, 0, 0), "Neck": (0, 0, 0), "Head": (0, 0, 0),
    "LeftUpperArm": (0, 0, -8), "LeftLowerArm": (-8, 0, 0), "LeftHand": (0, 0, 0),
    "RightUpperArm": (-5, 0, 8), "RightLowerArm": (-12, 0, 0), "RightHand": (0, 0, 0), "Club": CLUB_REST,
    "LeftUpperLeg": (0, 0, -3), "LeftLowerLeg": (0, 0, 0), "LeftFoot": (0, 0, 0),
    "RightUpperLeg": (0, 0, 3), "RightLowerLeg": (0, 0, 0), "RightFoot": (0, 0, 0),
}
HIPS_Y = 0.95


def pose(base=None, **bones):
    """A full pose: `base` (STAND by default) with some bones replaced."""
    p = dict(STAND if base is None else base)
    for k, v in bones.items():
        if k == "hipsPos":
            continue
        p[k] = v
    p["hipsPos"] = bones.get("hipsPos", (base or {}).get("hipsPos", (0, HIPS_Y, 0)))
    return p


# Address: side-on to the target (body turned right, the target on its left), knees flexed, back
# bent over the ball, arms hanging to the hands together in front, the club down to the ball.
ADDRESS = pose(
    Hips=(0, 90, 0), hipsPos=(0, 0.90, 0), Spine=(22, 0, 0), Chest=(10, 0, 0), Neck=(-8, 0, 0), Head=(12, 0, 0),
    LeftUpperArm=(-38, 0, 16), LeftLowerArm=(-8, 0, 0), LeftHand=(0, 0, 0),
    RightUpperArm=(-36, 0, -12), RightLowerArm=(-12, 0, 0), RightHand=(0, 0, 0), Club=(-12, 0, 0),
    LeftUpperLeg=(-16, 0, -7), LeftLowerLeg=(26, 0, 0), LeftFoot=(-10, 0, 0),
    RightUpperLeg=(-16, 0, 7), RightLowerLeg=(26, 0, 0), RightFoot=(-10, 0, 0),
)


def swing_pose(turn, lift, hinge, hips_turn, weight_left=0.0, base=ADDRESS):
    """A swing pose from a few dials: shoulder `turn` (degrees, + away from the target), arm `lift`
    (0 hanging, 1 hands over the shoulder), wrist `hinge` (club cocked, degrees), `hips_turn`."""
    l = lift
    return pose(
        base,
        Hips=(0, 90 + hips_turn, 0),
        Chest=(10 - 6 * abs(l), turn, 0),
        Head=(12, -turn * 0.6, 0),
        LeftUpperArm=(-38 - 70 * l, 0, 16 + 10 * l),
        LeftLowerArm=(-8 - 6 * l, 0, 0),
        RightUpperArm=(-36 - 66 * l, 0, -12 - 6 * l),
        RightLowerArm=(-12 - 55 * max(l, 0), 0, 0),
        Club=(-12 - hinge, 0, 0),
        LeftUpperLeg=(-16, 0, -7 - 4 * weight_left),
        RightUpperLeg=(-16, 0, 7 + 4 * weight_left),
        LeftLowerLeg=(26 - 8 * weight_left, 0, 0),
        RightLowerLeg=(26 + 12 * weight_left, 0, 0),
    )


# ---------------------------------------------------------------- clip building


def clip(name, length, loop, keys, events=(), interpolation="linear"):
    out_keys = []
    for t, p in keys:
        rot = {b: list(map(float, e)) for b, e in p.items() if b != "hipsPos"}
        key = {"t": round(t, 4), "rot": rot}
        if "hipsPos" in p:
            key["pos"] = {"Hips": list(map(float, p["hipsPos"]))}
        out_keys.append(key)
    return {"name": name, "length": length, "loop": loop, "interpolation": interpolation,
            "events": [{"t": t, "name": n} for t, n in events], "keys": out_keys}


def cycle(name, length, poses, **kw):
    """A loop through `poses` spread evenly, back to the first."""
    n = len(poses)
    keys = [(i / n, p) for i, p in enumerate(poses)] + [(1.0, poses[0])]
    return clip(name, length, True, keys, **kw)


CLIPS = []

# Standing and moving.
CLIPS.append(cycle("golfer_idle", 3.0, [
    pose(),
    pose(Spine=(2, 0, 0), Chest=(-2, 0, 0), Head=(3, 6, 0), hipsPos=(0, HIPS_Y - 0.006, 0),
         LeftUpperArm=(2, 0, -9), RightUpperArm=(-3, 0, 9)),
], interpolation="smooth"))


def stride(leg, knee, arm, bob, lean=0, elbow=12, arm_z=8, club=-50):
    # The club keeps one angle to the ground (`club`, degrees forward of straight down) while the
    # arm swings, so it stays off the ground.
    return pose(
        Spine=(lean, 0, 0), hipsPos=(0, HIPS_Y + bob, 0), Hips=(0, -leg * 0.15, 0), Chest=(0, leg * 0.25, 0),
        LeftUpperLeg=(-leg, 0, -3), LeftLowerLeg=(max(0, knee if leg < 0 else knee * 0.2), 0, 0),
        RightUpperLeg=(leg, 0, 3), RightLowerLeg=(max(0, knee if leg > 0 else knee * 0.2), 0, 0),
        LeftFoot=(leg * 0.3, 0, 0), RightFoot=(-leg * 0.3, 0, 0),
        LeftUpperArm=(arm, 0, -arm_z), LeftLowerArm=(-elbow, 0, 0),
        RightUpperArm=(-arm, 0, arm_z), RightLowerArm=(-elbow, 0, 0),
        Club=(club + arm + elbow - lean, 0, 0),
    )


CLIPS.append(cycle("golfer_walk", 1.0, [
    stride(25, 10, 18, -0.03), stride(0, 35, 0, 0.0), stride(-25, 10, -18, -0.03), stride(0, 35, 0, 0.0)]))
CLIPS.append(cycle("golfer_jog", 0.66, [
    stride(40, 30, 35, -0.09, lean=10, elbow=75, club=-40), stride(0, 80, 0, -0.02, lean=10, elbow=75, club=-40),
    stride(-40, 30, -35, -0.09, lean=10, elbow=75, club=-40), stride(0, 80, 0, -0.02, lean=10, elbow=75, club=-40)]))

# Aim: the address pose with a small waggle of the club.
CLIPS.append(cycle("golfer_aim", 2.0, [
    ADDRESS, swing_pose(8, 0.05, 6, 2), ADDRESS, swing_pose(-4, 0.0, -4, 0)], interpolation="smooth"))

# The drive. 0 address; up to the top of the backswing at 0.14; from there the downswing passes the
# half-backswing pose at 0.2 (so 0.2 down to 0.14 reads as more and more wind-up), strikes the ball
# at 0.28 and follows through to a held finish, then eases back to the address.
DRIVE_CONTACT = 0.28
TOP = swing_pose(95, 1.0, 80, 45)
HALF = swing_pose(55, 0.45, 50, 25)
CLIPS.append(clip("golfer_drive", 2.0, False, [
    (0.0, ADDRESS),
    (0.06, swing_pose(35, 0.2, 20, 12)),
    (0.14, TOP),
    (0.2, HALF),
    (0.25, swing_pose(15, 0.08, 15, 5, 0.5)),
    (DRIVE_CONTACT, swing_pose(0, 0.0, 0, -5, 1.0)),
    (0.34, swing_pose(-60, 0.3, 20, -40, 1.0)),
    (0.44, swing_pose(-100, 0.85, 70, -75, 1.0)),
    (0.7, swing_pose(-100, 0.85, 70, -75, 1.0)),
    (1.0, ADDRESS),
], events=[(DRIVE_CONTACT, "Hit")]))

CHIP_CONTACT = 0.4
CLIPS.append(clip("golfer_chip", 1.4, False, [
    (0.0, ADDRESS),
    (0.25, swing_pose(45, 0.35, 35, 15)),
    (CHIP_CONTACT, swing_pose(0, 0.0, 0, -3, 0.8)),
    (0.55, swing_pose(-50, 0.35, 30, -30, 1.0)),
    (0.75, swing_pose(-50, 0.35, 30, -30, 1.0)),
    (1.0, ADDRESS),
], events=[(CHIP_CONTACT, "Hit")], interpolation="smooth"))

PUTT_CONTACT = 0.42
CLIPS.append(clip("golfer_putt", 1.2, False, [
    (0.0, ADDRESS),
    (0.25, swing_pose(14, 0.08, 0, 0)),
    (PUTT_CONTACT, swing_pose(0, 0.0, 0, 0)),
    (0.55, swing_pose(-16, 0.08, 0, 0)),
    (0.8, swing_pose(-16, 0.08, 0, 0)),
    (1.0, ADDRESS),
], events=[(PUTT_CONTACT, "Hit")], interpolation="smooth"))

# Upper body carrying the club on the right shoulder (action layer).
CARRY = pose(RightUpperArm=(-25, 0, 18), RightLowerArm=(-130, 0, 0), RightHand=(0, 0, 0), Club=(-160, 0, 0))
CLIPS.append(cycle("golfer_carry_club", 1.0, [CARRY]))

# Getting up from the ground: kneeling on the right knee, a push on the thigh, standing.
KNEEL = pose(hipsPos=(0, 0.52, 0), Spine=(25, 0, 0), Chest=(10, 0, 0), Head=(-10, 0, 0),
             LeftUpperLeg=(-85, 0, -6), LeftLowerLeg=(90, 0, 0), LeftFoot=(-5, 0, 0),
             RightUpperLeg=(-10, 0, 6), RightLowerLeg=(100, 0, 0), RightFoot=(40, 0, 0),
             LeftUpperArm=(-40, 0, 10), LeftLowerArm=(-30, 0, 0), RightUpperArm=(-20, 0, 10), Club=(-70, 0, 0))
CLIPS.append(clip("golfer_stand_up", 1.6, False, [
    (0.0, KNEEL),
    (0.45, pose(hipsPos=(0, 0.78, 0), Spine=(30, 0, 0), LeftUpperLeg=(-45, 0, -5), LeftLowerLeg=(60, 0, 0),
                RightUpperLeg=(-35, 0, 5), RightLowerLeg=(60, 0, 0), LeftUpperArm=(-50, 0, 10), LeftLowerArm=(-40, 0, 0),
                Club=(-75, 0, 0))),
    (0.8, pose(hipsPos=(0, 0.93, 0), Spine=(8, 0, 0))),
    (1.0, pose()),
], interpolation="smooth"))

# ---- ten celebrations
ARMS_UP = dict(LeftUpperArm=(0, 0, -160), RightUpperArm=(0, 0, 160), LeftLowerArm=(0, 0, 0), RightLowerArm=(0, 0, 0))
HAND_ON_HIP_L = dict(LeftUpperArm=(10, 0, -40), LeftLowerArm=(-100, 0, 0))
CELEBRATIONS = [
    ("golfer_celebrate_jump", 0.9, [
        pose(hipsPos=(0, 0.86, 0), LeftUpperLeg=(-30, 0, -3), LeftLowerLeg=(50, 0, 0), RightUpperLeg=(-30, 0, 3),
             RightLowerLeg=(50, 0, 0), LeftUpperArm=(0, 0, -100), RightUpperArm=(0, 0, 100)),
        pose(hipsPos=(0, 1.22, 0), LeftFoot=(30, 0, 0), RightFoot=(30, 0, 0), **ARMS_UP)]),
    ("golfer_celebrate_fist_pump", 0.7, [
        pose(RightUpperArm=(-10, 0, 60), RightLowerArm=(-140, 0, 0), **HAND_ON_HIP_L),
        pose(RightUpperArm=(-10, 0, 150), RightLowerArm=(-20, 0, 0), Spine=(-6, 0, 0), Head=(-15, 0, 0), **HAND_ON_HIP_L)]),
    ("golfer_celebrate_club_raise", 1.6, [
        pose(RightUpperArm=(0, 0, 165), RightLowerArm=(0, 0, 0), Club=(180, 0, 0), Head=(-20, 0, 0),
             LeftUpperArm=(0, 0, -60)),
        pose(RightUpperArm=(0, 0, 170), RightLowerArm=(-10, 0, 0), Club=(180, 0, 0), Head=(-25, 10, 0),
             LeftUpperArm=(0, 0, -75), hipsPos=(0, 0.98, 0))]),
    ("golfer_celebrate_dance", 1.2, [
        pose(Hips=(0, 0, 10), Spine=(0, 0, -12), Chest=(0, 0, -6), LeftUpperArm=(-60, 0, -40), LeftLowerArm=(-60, 0, 0),
             RightUpperArm=(-20, 0, 100), RightLowerArm=(-20, 0, 0), LeftUpperLeg=(-15, 0, -8), LeftLowerLeg=(30, 0, 0)),
        pose(Hips=(0, 0, -10), Spine=(0, 0, 12), Chest=(0, 0, 6), RightUpperArm=(-60, 0, 40), RightLowerArm=(-60, 0, 0),
             LeftUpperArm=(-20, 0, -100), LeftLowerArm=(-20, 0, 0), RightUpperLeg=(-15, 0, 8), RightLowerLeg=(30, 0, 0))]),
    ("golfer_celebrate_spin", 1.5, [
        pose(Hips=(0, 0, 0), LeftUpperArm=(0, 0, -85), RightUpperArm=(0, 0, 85)),
        pose(Hips=(0, 120, 0), LeftUpperArm=(0, 0, -90), RightUpperArm=(0, 0, 90), hipsPos=(0, 1.0, 0)),
        pose(Hips=(0, 240, 0), LeftUpperArm=(0, 0, -90), RightUpperArm=(0, 0, 90), hipsPos=(0, 1.0, 0))]),
    ("golfer_celebrate_clap", 0.5, [
        pose(LeftUpperArm=(-70, 0, -30), LeftLowerArm=(-40, 0, 0), RightUpperArm=(-70, 0, 30), RightLowerArm=(-40, 0, 0)),
        pose(LeftUpperArm=(-80, 0, 12), LeftLowerArm=(-20, 0, 0), RightUpperArm=(-80, 0, -12), RightLowerArm=(-20, 0, 0))]),
    ("golfer_celebrate_wave", 1.0, [
        pose(RightUpperArm=(0, 0, 140), RightLowerArm=(0, 0, 30), Head=(0, 10, 0)),
        pose(RightUpperArm=(0, 0, 140), RightLowerArm=(0, 0, -30), Head=(0, 10, 0))]),
    ("golfer_celebrate_flex", 1.4, [
        pose(LeftUpperArm=(0, 0, -90), LeftLowerArm=(0, 0, -100), RightUpperArm=(0, 0, 90), RightLowerArm=(0, 0, 100),
             Spine=(-5, 0, 0)),
        pose(LeftUpperArm=(0, 0, -95), LeftLowerArm=(0, 0, -125), RightUpperArm=(0, 0, 95), RightLowerArm=(0, 0, 125),
             Spine=(-8, 0, 0), hipsPos=(0, 0.92, 0), LeftUpperLeg=(-10, 0, -10), RightUpperLeg=(-10, 0, 10),
             LeftLowerLeg=(15, 0, 0), RightLowerLeg=(15, 0, 0))]),
    ("golfer_celebrate_bow", 2.0, [
        pose(RightUpperArm=(-30, 0, 60), RightLowerArm=(-30, 0, 0)),
        pose(Spine=(45, 0, 0), Chest=(10, 0, 0), Head=(10, 0, 0), RightUpperArm=(-70, 0, -20), RightLowerArm=(-60, 0, 0),
             LeftUpperArm=(20, 0, -20))]),
    ("golfer_celebrate_point_up", 1.2, [
        pose(RightUpperArm=(0, 0, 165), RightLowerArm=(0, 0, 0), Spine=(-8, 0, 6), Head=(-25, 0, 0), **HAND_ON_HIP_L),
        pose(RightUpperArm=(-10, 0, 160), RightLowerArm=(0, 0, 0), Spine=(-10, 0, 8), Head=(-30, 0, 0),
             hipsPos=(0, 0.97, 0), **HAND_ON_HIP_L)]),
]
for name, length, poses in CELEBRATIONS:
    CLIPS.append(cycle(name, length, poses, interpolation="smooth"))

# ---- ten defeats
SITTING_CLUB = (-95, 0, 0)
SLUMP_ARMS = dict(LeftUpperArm=(15, 0, -3), RightUpperArm=(15, 0, 3), LeftLowerArm=(0, 0, 0), RightLowerArm=(0, 0, 0),
                  Club=(-25, 0, 0))
DEFEATS = [
    ("golfer_defeat_head_hang", 3.0, [
        pose(Neck=(25, 0, 0), Head=(25, 0, 0), Spine=(12, 0, 0), **SLUMP_ARMS),
        pose(Neck=(28, 0, 0), Head=(28, 0, 0), Spine=(14, 0, 0), hipsPos=(0, 0.94, 0), **SLUMP_ARMS)]),
    ("golfer_defeat_hands_on_head", 2.0, [
        pose(LeftUpperArm=(0, 0, -140), LeftLowerArm=(0, 0, -130), RightUpperArm=(0, 0, 140), RightLowerArm=(0, 0, 130),
             Head=(10, 0, 0)),
        pose(LeftUpperArm=(0, 0, -135), LeftLowerArm=(0, 0, -135), RightUpperArm=(0, 0, 135), RightLowerArm=(0, 0, 135),
             Head=(15, 0, 0), Spine=(6, 0, 0))]),
    ("golfer_defeat_kneel", 3.0, [
        pose(hipsPos=(0, 0.52, 0), Spine=(20, 0, 0), Head=(25, 0, 0), LeftUpperLeg=(0, 0, -4), LeftLowerLeg=(95, 0, 0),
             RightUpperLeg=(0, 0, 4), RightLowerLeg=(95, 0, 0), LeftFoot=(45, 0, 0), RightFoot=(45, 0, 0),
             **{**SLUMP_ARMS, "Club": SITTING_CLUB}),
        pose(hipsPos=(0, 0.51, 0), Spine=(24, 0, 0), Head=(30, 0, 0), LeftUpperLeg=(0, 0, -4), LeftLowerLeg=(95, 0, 0),
             RightUpperLeg=(0, 0, 4), RightLowerLeg=(95, 0, 0), LeftFoot=(45, 0, 0), RightFoot=(45, 0, 0),
             **{**SLUMP_ARMS, "Club": SITTING_CLUB})]),
    ("golfer_defeat_shake_head", 1.0, [
        pose(Head=(15, -30, 0), Neck=(10, 0, 0), **SLUMP_ARMS), pose(Head=(15, 30, 0), Neck=(10, 0, 0), **SLUMP_ARMS)]),
    ("golfer_defeat_facepalm", 2.0, [
        pose(RightUpperArm=(-60, 0, -10), RightLowerArm=(-135, 0, 0), Club=(170, 0, 0), Head=(20, 0, 0), Neck=(10, 0, 0)),
        pose(RightUpperArm=(-62, 0, -12), RightLowerArm=(-138, 0, 0), Club=(170, 0, 0), Head=(24, -10, 0), Neck=(12, 0, 0))]),
    ("golfer_defeat_shrug", 1.2, [
        pose(LeftUpperArm=(0, 0, -20), LeftLowerArm=(-80, -40, 0), RightUpperArm=(0, 0, 20), RightLowerArm=(-80, 40, 0),
             Head=(0, 0, 10)),
        pose(LeftUpperArm=(0, 0, -35), LeftLowerArm=(-90, -60, 0), RightUpperArm=(0, 0, 35), RightLowerArm=(-90, 60, 0),
             Head=(0, 0, -10), Neck=(-5, 0, 0))]),
    ("golfer_defeat_kick_ground", 1.0, [
        pose(RightUpperLeg=(-5, 0, 3), RightLowerLeg=(60, 0, 0), Head=(20, 0, 0), **SLUMP_ARMS),
        pose(RightUpperLeg=(-40, 0, 3), RightLowerLeg=(10, 0, 0), Head=(25, 0, 0), Spine=(5, 0, 0), **SLUMP_ARMS)]),
    ("golfer_defeat_slump", 3.0, [
        pose(Spine=(40, 0, 0), Chest=(15, 0, 0), Head=(10, 0, 0), hipsPos=(0, 0.9, 0), LeftUpperArm=(40, 0, 0),
             RightUpperArm=(40, 0, 0), LeftUpperLeg=(-15, 0, -5), RightUpperLeg=(-15, 0, 5), LeftLowerLeg=(20, 0, 0),
             RightLowerLeg=(20, 0, 0)),
        pose(Spine=(43, 0, 0), Chest=(17, 0, 0), Head=(12, 0, 0), hipsPos=(0, 0.89, 0), LeftUpperArm=(45, 0, 0),
             RightUpperArm=(45, 0, 0), LeftUpperLeg=(-15, 0, -5), RightUpperLeg=(-15, 0, 5), LeftLowerLeg=(20, 0, 0),
             RightLowerLeg=(20, 0, 0))]),
    ("golfer_defeat_sit_down", 3.0, [
        pose(hipsPos=(0, 0.2, 0), Spine=(-10, 0, 0), Head=(20, 0, 0), LeftUpperLeg=(-88, 0, -8), RightUpperLeg=(-88, 0, 8),
             LeftLowerLeg=(8, 0, 0), RightLowerLeg=(8, 0, 0), LeftUpperArm=(30, 0, -25), RightUpperArm=(30, 0, 25), Club=SITTING_CLUB),
        pose(hipsPos=(0, 0.2, 0), Spine=(-12, 0, 0), Head=(25, 0, 0), LeftUpperLeg=(-88, 0, -8), RightUpperLeg=(-88, 0, 8),
             LeftLowerLeg=(8, 0, 0), RightLowerLeg=(8, 0, 0), LeftUpperArm=(32, 0, -25), RightUpperArm=(32, 0, 25), Club=SITTING_CLUB)]),
    ("golfer_defeat_stomp", 0.8, [
        pose(LeftUpperLeg=(-45, 0, -3), LeftLowerLeg=(60, 0, 0), LeftUpperArm=(0, 0, -20), LeftLowerArm=(-30, 0, 0),
             RightUpperArm=(0, 0, 20), RightLowerArm=(-30, 0, 0), Head=(15, 0, 0)),
        pose(RightUpperLeg=(-45, 0, 3), RightLowerLeg=(60, 0, 0), LeftUpperArm=(0, 0, -20), LeftLowerArm=(-30, 0, 0),
             RightUpperArm=(0, 0, 20), RightLowerArm=(-30, 0, 0), Head=(15, 0, 0))]),
]
for name, length, poses in DEFEATS:
    CLIPS.append(cycle(name, length, poses, interpolation="smooth"))

# ---------------------------------------------------------------- state machine


def when(*conds):
    return [list(c) for c in conds]


def controller():
    states = [
        {"name": "Idle1", "clip": "golfer_idle"},
        {"name": "Walk", "clip": "golfer_walk"},
        {"name": "Jog", "clip": "golfer_jog"},
        {"name": "GolfDriveIdle", "clip": "golfer_aim"},
        {"name": "GolfDrive", "clip": "golfer_drive"},
        {"name": "GolfChip", "clip": "golfer_chip"},
        {"name": "GolfPut", "clip": "golfer_putt"},
        {"name": "StandUp", "clip": "golfer_stand_up"},
    ]
    states += [{"name": f"Celebrate{i}", "clip": CELEBRATIONS[i][0]} for i in range(10)]
    states += [{"name": f"Defeat{i}", "clip": DEFEATS[i][0]} for i in range(10)]
    tr = []
    # Emotes and getting up interrupt anything.
    for i in range(10):
        tr.append({"from": "any", "to": f"Celebrate{i}", "when": when(("State", "==", 10 + i)), "duration": 0.2})
    for i in range(10):
        tr.append({"from": "any", "to": f"Defeat{i}", "when": when(("State", "==", 20 + i)), "duration": 0.2})
    tr.append({"from": "any", "to": "StandUp", "when": when(("State", "==", -1)), "duration": 0.1})
    standing = ["Idle1", "Walk", "Jog"]
    moves = {"Idle1": 0, "Walk": 1, "Jog": 2}
    for s in standing:
        for target, value in moves.items():
            if target != s:
                tr.append({"from": s, "to": target, "when": when(("State", "==", value)), "duration": 0.2})
    # Shots start from standing, from the aim pose and from a held or finished swing.
    shot_sources = standing + ["GolfDriveIdle", "GolfDrive", "GolfChip", "GolfPut"]
    for s in shot_sources:
        if s != "GolfDriveIdle":
            tr.append({"from": s, "to": "GolfDriveIdle", "when": when(("GolfDriveIdle",)), "duration": 0.2})
        tr.append({"from": s, "to": "GolfDrive", "when": when(("GolfDrive",)), "duration": 0.1})
        tr.append({"from": s, "to": "GolfChip", "when": when(("GolfChip",)), "duration": 0.1})
        tr.append({"from": s, "to": "GolfPut", "when": when(("GolfPut",)), "duration": 0.1})
    # Walking away from the aim or a swing.
    for s in ["GolfDriveIdle", "GolfDrive", "GolfChip", "GolfPut"]:
        tr.append({"from": s, "to": "Walk", "when": when(("State", "==", 1)), "duration": 0.2})
        tr.append({"from": s, "to": "Jog", "when": when(("State", "==", 2)), "duration": 0.2})
    for s in ["GolfDrive", "GolfChip", "GolfPut"]:
        tr.append({"from": s, "to": "Idle1", "exitTime": 1.0, "duration": 0.25})
    tr.append({"from": "StandUp", "to": "Idle1", "exitTime": 1.0, "duration": 0.2})
    # Back to standing from an emote.
    for i in range(10):
        for prefix in ("Celebrate", "Defeat"):
            for target, value in moves.items():
                tr.append({"from": f"{prefix}{i}", "to": target, "when": when(("State", "==", value)), "duration": 0.25})
    return {
        "name": "Golfer",
        "parameters": [
            {"name": "State", "type": "int", "default": 0},
            {"name": "GolfDriveIdle", "type": "trigger"},
            {"name": "GolfDrive", "type": "trigger"},
            {"name": "GolfChip", "type": "trigger"},
            {"name": "GolfPut", "type": "trigger"},
        ],
        "layers": [
            {"name": "Base", "weight": 1, "default": "Idle1", "states": states, "transitions": tr},
            {"name": "UpperBodyNormal", "weight": 1, "mask": ["Chest"], "default": "UpperBody",
             "states": [{"name": "UpperBody"}]},
            {"name": "UpperBodyAction", "weight": 0, "mask": ["Chest"], "default": "Empty",
             "states": [{"name": "Empty"}, {"name": "CarryClub", "clip": "golfer_carry_club"}]},
        ],
    }


# ---------------------------------------------------------------- checking


def q_axis(axis, deg):
    h = math.radians(deg) / 2
    s = math.sin(h)
    return (math.cos(h), axis[0] * s, axis[1] * s, axis[2] * s)


def q_mul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz, aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx, aw * bz + ax * by - ay * bx + az * bw)


def q_euler(e):
    return q_mul(q_mul(q_axis((0, 1, 0), e[1]), q_axis((1, 0, 0), e[0])), q_axis((0, 0, 1), e[2]))


def q_rot(q, v):
    w, x, y, z = q
    p = (0, v[0], v[1], v[2])
    r = q_mul(q_mul(q, p), (w, -x, -y, -z))
    return r[1:]


def world(p, bone):
    parent, off = REST[bone]
    local_rot = q_euler(p.get(bone, (0, 0, 0))) if bone in p else (1, 0, 0, 0)
    if bone == "Hips":
        return p.get("hipsPos", off), local_rot
    ppos, prot = world(p, parent)
    off_w = q_rot(prot, off)
    return tuple(ppos[i] + off_w[i] for i in range(3)), q_mul(prot, local_rot)


def check():
    drive = next(c for c in CLIPS if c["name"] == "golfer_drive")
    keys = {k["t"]: k for k in drive["keys"]}
    for t in sorted(keys):
        k = keys[t]
        p = {b: tuple(v) for b, v in k["rot"].items()}
        p["hipsPos"] = tuple(k["pos"]["Hips"])
        head, _ = world(p, "ClubHead")
        print(f"t={t:5.2f} club head at x={head[0]:+.2f} y={head[1]:+.2f} z={head[2]:+.2f}")


def main():
    os.makedirs(OUT, exist_ok=True)
    for c in CLIPS:
        with open(os.path.join(OUT, c["name"] + ".json"), "w") as f:
            json.dump(c, f, indent=1)
            f.write("\n")
    with open(os.path.join(OUT, "golfer.controller.json"), "w") as f:
        json.dump(controller(), f, indent=1)
        f.write("\n")
    print(f"wrote {len(CLIPS)} clips and the controller to {os.path.normpath(OUT)}")
    if "--check" in sys.argv:
        check()


if __name__ == "__main__":
    main()
