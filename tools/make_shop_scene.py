#!/usr/bin/env python3
"""Writes the shop scene, assets/Scenes/ShopScene.json, and the unlock plane on the victory view
(assets/UI/SettlementPanel.json, its "UnlockPlaneSpot").

Run from the repository root:  python3 tools/make_shop_scene.py
Standard library only; deterministic output, written beside the target and moved into place.

The shop is laid out on the 720 x 1280 reference canvas like the play screen (same top bar, panel,
buttons and font): the top bar with the back button and the money, the card with the two tabs, the
box of cells (two rows of three per page), the page signs and the unlock and coin buttons, anchored
to the bottom; the turntable shows through the gap between the bar and the card. The 3D model
stands at the world origin facing the cameras; the main camera draws the backdrop and the podium, the shop camera
(depth 1) only the exhibition layer 8 over it, both from the same spot.
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")

EXHIBITION_LAYER = 8
CELL = 160          # a cell's side
PAGE = (540, 380)   # a page: three columns and two rows of cells
CARD_H = 720        # the card at the bottom
# In front of the model (models face +Z), looking back at it.
CAMERA = {"position": [0, 1.2, 10.6], "rotation": [11.1, 180, 0], "fov": 40}
TEXT_WHITE = {"color": "#ffffffff", "outlineWidth": 2, "outlineColor": "#00000080", "fontStyle": "Bold"}


def write_json(rel, doc):
    path = os.path.join(ASSETS, rel)
    part = "%s.%d.part" % (path, os.getpid())
    with open(part, "w", encoding="utf-8", newline="\n") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")
    os.replace(part, path)


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (1, 1), size=(0, 0))


def image(sprite=None, sliced=False, colour=None, raycast=None, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    if colour:
        c["color"] = colour
    if raycast is not None:
        c["raycastTarget"] = raycast
    c.update(extra)
    return c


def text(value, size, colour="#ffffffff", **extra):
    c = {"type": "Text", "text": value, "fontSize": size, "alignment": "MiddleCenter"}
    c.update(TEXT_WHITE)
    c["color"] = colour
    c.update(extra)
    return c


def node(name, components, children=None, active=None, **keys):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    n.update(keys)
    n["components"] = components
    if children:
        n["children"] = children
    return n


def calls(*targets):
    """onClick calls: (object path, component, method)."""
    return [{"target": t, "component": c, "method": m} for t, c, m in targets]


UI = "Canvas/ShopUI"
PANEL = UI + "/Card"
MASK = PANEL + "/BoxMask"


# ----------------------------------------------------------------------------------------------------
# Cells and pages.


def cell(index, page_path):
    col, row = index % 3, index // 3
    x = CELL / 2 + col * (CELL + 30) + 5
    y = PAGE[1] - CELL / 2 - 20 - row * (CELL + 20)
    me = "%s/Cell_%d" % (page_path, index)
    show = {"type": "UIAnimation", "animationCurveShow": {"keys": [[0, 0, 7, 7], [0.16, 1.1, 0, 0], [0.26, 1, 0, 0]]},
            "animationType": "LocalScale", "initialV3": [0, 0, 1], "targetV3": [1, 1, 1], "enable": False}
    return node("Cell_%d" % index, [
        rect((0, 0), pos=(x, y), size=(CELL, CELL)),
        image("Sprite/item_cell_locked", sliced=True, raycast=False),
        {"type": "Item", "unlockBgSprite": "Sprite/item_cell", "selectedBgSprite": "Sprite/item_cell_selected",
         "lockMark": me + "/Lock"},
        show,
    ], [
        # First child: the goods picture and the cell's button.
        node("Goods", [rect(size=(124, 124)), image(colour="#ffffff00", preserveAspect=True),
                       {"type": "ButtonSound"},
                       {"type": "Button", "pressedScale": 0.92,
                        "onClick": calls((me + "/Goods", "ButtonSound", "Tap"))}]),
        node("Lock", [rect((1, 0), pivot=(1, 0), pos=(-10, 12), size=(50, 50)),
                      image("Sprite/icon_lock", raycast=False, preserveAspect=True)], active=False),
    ], scale=[0, 0, 1])


def box(index, active):
    me = "%s/Box%d" % (MASK, index)
    zero = me + "/ZeroPage"
    page = node("ZeroPage", [rect((0, 0.5), pivot=(0, 0.5), size=PAGE), {"type": "Page", "size": 6}],
                [cell(i, zero) for i in range(6)], active=False)
    return node("Box%d" % index, [stretch(), {"type": "UIBox", "zeroPage": zero,
                                              "pageSign": "%s/PageSigns%d" % (PANEL, index)}],
                [page], active=active)


def page_signs(index, active):
    me = "%s/PageSigns%d" % (PANEL, index)
    sign = node("Sign", [rect(size=(48, 48)), image("Sprite/page_dot_on"), {"type": "ButtonSound"},
                         {"type": "Button", "onClick": calls((me + "/Sign", "ButtonSound", "Tap"))}])
    return node("PageSigns%d" % index, [
        rect((0.5, 1), pivot=(0.5, 0.5), pos=(0, -560), size=(240, 48)),
        {"type": "PageSign", "bgSprite": "Sprite/page_dot", "seletctedSprite": "Sprite/page_dot_on", "spacing": 46},
    ], [sign], active=active)


# ----------------------------------------------------------------------------------------------------
# The card, the top bar, the canvas.


def tab(index, label, icon, pressed):
    me = "%s/Tabs/Tab%d" % (PANEL, index)
    return node("Tab%d" % index, [
        rect(pos=(-140 + 280 * index, 0), size=(264, 100)),
        image("Sprite/button_orange" if pressed else "Sprite/button_blue", sliced=True),
        {"type": "ButtonClickChangeImage", "initialImageSprite": "Sprite/button_blue",
         "clickImageSprite": "Sprite/button_orange"},
        {"type": "ButtonSound"},
        {"type": "Button", "onClick": calls((me, "ButtonSound", "Tab")) + [
            {"target": UI, "component": "ShopPanel", "method": "ShowBox", "intArg": index}]},
    ], [
        node("Icon", [rect((0, 0.5), pos=(52, 9), size=(64, 64)), image(icon, raycast=False, preserveAspect=True)]),
        node("Label", [rect((0, 0), (1, 1), pos=(34, 9), size=(-84, 0)), text(label, 30)]),
    ])


def wide_button(name, sprite, x, label, icon, target_calls):
    return node(name, [
        rect((0.5, 0), pos=(x, 70), size=(272, 104)),
        image(sprite, sliced=True),
        {"type": "ButtonSound"},
        {"type": "Button", "onClick": calls(*target_calls)},
    ], [
        node("Icon", [rect((0, 0.5), pos=(50, 9), size=(56, 56)), image(icon, raycast=False, preserveAspect=True)]),
        node("Label", [rect((0, 0), (1, 1), pos=(26, 9), size=(-70, 0)), text(label, 34)]),
    ])


def card():
    return node("Card", [
        rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(624, CARD_H)),
        image("Sprite/panel", sliced=True),
    ], [
        node("Tabs", [rect((0.5, 1), pos=(0, -76), size=(560, 100)), {"type": "ButtonSwitch", "buttons": [
            PANEL + "/Tabs/Tab0", PANEL + "/Tabs/Tab1"]}], [
            tab(0, "BLADES", "Sprite/Blade_1", True),
            tab(1, "OUTFITS", "Sprite/Outfit_1", False),
        ]),
        node("BoxMask", [
            rect((0.5, 1), pivot=(0.5, 1), pos=(0, -146), size=PAGE),
            # Invisible, but it takes the drags that scroll the box.
            image("Sprite/white", colour="#ffffff00", raycast=True),
            {"type": "Mask"},
            {"type": "ScrollRect", "content": MASK + "/Box0", "horizontal": True, "vertical": False,
             "movementType": "Elastic", "inertia": True},
            {"type": "BoxMask"},
        ], [box(0, True), box(1, False)]),
        page_signs(0, True),
        page_signs(1, False),
        wide_button("UnlockButton", "Sprite/button_green", -140, "UNLOCK", "Sprite/icon_lock",
                    [(PANEL + "/UnlockButton", "ButtonSound", "Tap"), (UI, "ShopPanel", "RandomUnlockSkin")]),
        wide_button("GetMoneyButton", "Sprite/button_orange", 140, "COINS", "Sprite/coin",
                    [(PANEL + "/GetMoneyButton", "ButtonSound", "Tap")]),
    ])


def top_bar():
    bar = UI + "/TopBar"
    return node("TopBar", [rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -24), size=(0, 110))], [
        node("BackButton", [
            rect((0, 0.5), pivot=(0, 0.5), pos=(24, 0), size=(96, 96)),
            image("Sprite/round_button"),
            {"type": "ButtonSound"},
            {"type": "Button", "onClick": calls((bar + "/BackButton", "ButtonSound", "Tap"),
                                                (UI, "ShopPanel", "RetruenButtonClick"))},
        ], [node("Icon", [rect(pos=(0, 5), size=(56, 56)), image("Sprite/icon_play", raycast=False)],
                 rotation=[0, 0, 180])]),
        # Narrower than the play screen's level label: a 720 x 1560 screen leaves 652 canvas units across.
        node("TitleGroup", [rect(pos=(-14, 0), size=(170, 76)), image("Sprite/panel_dark", sliced=True, colour="#000000a0")], [
            node("Title", [stretch(), text("SHOP", 40)]),
        ]),
        node("MoneyUISpace", [
            rect((1, 0.5), pivot=(1, 0.5), pos=(-24, 0), size=(200, 76)),
            image("Sprite/panel_dark", sliced=True, colour="#000000a0"),
        ], [
            node("CoinText", [rect((0, 0), (1, 1), pos=(28, 0), size=(-76, 0)), text("0", 40, "#ffe066ff")]),
        ]),
        node("MoneyIcon", [rect((1, 0.5), pos=(-180, 0), size=(64, 64)), image("Sprite/coin", raycast=False)]),
    ])


def canvas():
    return node("Canvas", [
        {"type": "RectTransform"},
        {"type": "Canvas"},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [720, 1280],
         "matchWidthOrHeight": 0.5},
    ], [
        node("Safe_Image", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 0)),
                            image("Sprite/safe_strip", colour="#10182cff", raycast=False)]),
        node("ShopUI", [
            stretch(),
            {"type": "SafeArea_All"},
            {"type": "ShopPanel", "buttonSwitch": PANEL + "/Tabs", "unlockButton": PANEL + "/UnlockButton",
             "getMoneyAdButton": PANEL + "/GetMoneyButton", "boxMask": MASK,
             "moneyText": UI + "/TopBar/MoneyUISpace/CoinText", "exhibitionManager": "Exhibition"},
        ], [top_bar(), card()]),
        {"template": "UI/Toast"},
    ])


def cameras():
    def cam(name, depth, clear, mask, tag=None):
        c = {"type": "Camera", "fieldOfView": CAMERA["fov"], "nearClipPlane": 0.3, "farClipPlane": 1000,
             "clearFlags": clear, "backgroundColor": "#bfe3ffff", "depth": depth, "cullingMask": mask}
        n = node(name, [c], position=CAMERA["position"], rotation=CAMERA["rotation"])
        if tag:
            n = dict(n, tag=tag)
        return n

    everything_but_exhibition = -1 & ~(1 << EXHIBITION_LAYER)
    return [cam("MainCamera", 0, "Skybox", everything_but_exhibition, "MainCamera"),
            cam("ShopCamera", 1, "Depth", 1 << EXHIBITION_LAYER)]


def scene():
    objects = [
        # Lit like the play scene: the same sun and ambient, turned with the view (the play camera
        # looks along +Z, this one along -Z); no fog: the backdrop is close.
        node("Light", [{"type": "Light", "color": "#fff4e0ff", "intensity": 0.85}], rotation=[48, 145, 0]),
        node("Environment", [{"type": "RenderSettings", "ambientLight": "#8a96b4ff", "fog": False}]),
        node("Sky", [{"type": "MeshFilter", "mesh": "Model/SkyDome"},
                     {"type": "MeshRenderer", "materials": ["Material/Sky_2"]}], scale=[60, 30, 60]),
        node("Podium", [{"type": "MeshFilter", "mesh": "Builtin/Cylinder"},
                        {"type": "MeshRenderer", "materials": ["Material/Podium"]}],
             position=[0, -0.06, 0], scale=[1.5, 0.06, 1.5]),
    ] + cameras() + [
        node("Exhibition", [{"type": "ExhibitionManager", "exhibition": "Exhibition/Turntable", "rotateSpeed": 30}],
             [node("Turntable", [])]),
        canvas(),
    ]
    return {"name": "ShopScene", "objects": objects}


# ----------------------------------------------------------------------------------------------------
# The unlock plane in the victory view's spot.


def unlock_plane():
    me = "VictoryPanel/UnlockPlaneSpot/UnlockPlane"
    return node("UnlockPlane", [
        stretch(),
        {"type": "UnlockPlane", "plane": me, "lockUI": me + "/Card/Locked", "unlockUI": me + "/Card/Unlocked",
         "unlockBgImage": me + "/Card/ItemShade", "unlockImage": me + "/Card/Item"},
    ], [
        node("Card", [rect(pos=(0, 0), size=(300, 360)), image("Sprite/unlock_plane_bg", raycast=False)], [
            node("ItemShade", [rect(pos=(0, 22), size=(170, 170)),
                               image(colour="#1c1440c0", raycast=False, preserveAspect=True)]),
            node("Item", [rect(pos=(0, 22), size=(170, 170)),
                          image(raycast=False, preserveAspect=True, imageType="Filled", fillMethod="Vertical",
                                fillOrigin=0, fillAmount=0)]),
            node("Locked", [rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -272), size=(0, 56))], [
                node("Lock", [rect((0, 0.5), pos=(50, 0), size=(44, 44)), image("Sprite/icon_lock", raycast=False)]),
                node("Label", [rect((0, 0), (1, 1), pos=(22, 0), size=(-60, 0)), text("NEXT ITEM", 30)]),
            ]),
            node("Unlocked", [rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -272), size=(0, 56))], [
                node("Label", [stretch(), text("READY IN SHOP!", 30, "#ffe066ff")]),
            ], active=False),
        ]),
    ], active=False)


def patch_settlement_panel():
    path = os.path.join(ASSETS, "UI", "SettlementPanel.json")
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    victory = next(c for c in doc["children"] if c["name"] == "VictoryPanel")
    spot = next(c for c in victory["children"] if c["name"] == "UnlockPlaneSpot")
    spot["children"] = [unlock_plane()]
    panel = next(c for c in doc["components"] if c["type"] == "SettlementPanel")
    panel["unlockPlane"] = "VictoryPanel/UnlockPlaneSpot/UnlockPlane"
    write_json("UI/SettlementPanel.json", doc)


def main():
    write_json("Scenes/ShopScene.json", scene())
    patch_settlement_panel()
    print("wrote assets/Scenes/ShopScene.json and the unlock plane of assets/UI/SettlementPanel.json")


if __name__ == "__main__":
    main()
