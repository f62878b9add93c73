#!/usr/bin/env python3
"""An independent reader and writer of project folders, built on Python's plistlib only.

  check FOLDER   reads every archive of a project folder the way another program would and checks its
                 structure, class names, keys and value types; prints what it found.
  write FOLDER   writes a project folder in the platform's own layout (mutable collections, shared
                 strings, inline numbers, UIFont and NSShadow objects) for our reader.
Exit status 0 on success, 1 with a message on stderr otherwise.
"""
import os
import plistlib
import sys

LABEL_KEYS = [
    "viewTransformView", "viewCenterView", "viewFrameView", "labelFrameView", "labelText", "labelTextColor",
    "labelTextFont", "labelTextAlignment", "labelTextFontName", "labelTextShadow", "labelTextAlpha",
    "labelTextFontSize", "labelShadowOffsetX", "labelShadowOffsetY", "labelStrokeColor",
    "labelStrokeTransparency", "labelStrokeSize", "labelShadowColor", "labelShadowColorTransparent",
    "labelShadowTransparency", "labelShadowSize", "labelTextUnderlineStyle",
]
STRING_KEYS = {"viewTransformView", "viewCenterView", "viewFrameView", "labelFrameView", "labelText",
               "labelTextColor", "labelTextFontName", "labelTextAlpha", "labelShadowOffsetX",
               "labelShadowOffsetY", "labelStrokeColor", "labelShadowColor", "labelShadowColorTransparent",
               "labelTextUnderlineStyle"}
NUMBER_KEYS = {"labelTextAlignment", "labelTextFontSize", "labelStrokeTransparency", "labelStrokeSize",
               "labelShadowTransparency", "labelShadowSize"}


class Bad(Exception):
    pass


def expect(cond, message):
    if not cond:
        raise Bad(message)


class Archive:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        expect(data.startswith(b"bplist00"), f"{path}: not a binary property list")
        top = plistlib.loads(data)
        expect(top.get("$archiver") == "NSKeyedArchiver", f"{path}: $archiver is {top.get('$archiver')!r}")
        expect(top.get("$version") == 100000, f"{path}: $version is {top.get('$version')!r}")
        self.objects = top["$objects"]
        expect(self.objects[0] == "$null", f"{path}: $objects[0] is not $null")
        root = top["$top"]["root"]
        expect(isinstance(root, plistlib.UID), f"{path}: $top.root is not a UID")
        self.root = root
        self.path = path

    def obj(self, uid):
        expect(isinstance(uid, plistlib.UID), f"{self.path}: expected a reference, got {uid!r}")
        expect(uid.data < len(self.objects), f"{self.path}: reference {uid.data} out of range")
        return self.objects[uid.data]

    def classname(self, o):
        expect(isinstance(o, dict) and "$class" in o, f"{self.path}: {o!r} is not an object")
        cls = self.obj(o["$class"])
        expect(isinstance(cls.get("$classname"), str) and isinstance(cls.get("$classes"), list),
               f"{self.path}: bad class entry {cls!r}")
        expect(cls["$classes"][0] == cls["$classname"] and cls["$classes"][-1] == "NSObject",
               f"{self.path}: bad class chain {cls['$classes']!r}")
        return cls["$classname"]

    def value(self, ref):
        o = self.obj(ref) if isinstance(ref, plistlib.UID) else ref
        if o == "$null":
            return None
        if isinstance(o, dict) and "$class" in o:
            name = self.classname(o)
            if name in ("NSArray", "NSMutableArray"):
                return [self.value(x) for x in o["NS.objects"]]
            if name in ("NSDictionary", "NSMutableDictionary"):
                keys = [self.value(k) for k in o["NS.keys"]]
                expect(all(isinstance(k, str) for k in keys), f"{self.path}: dictionary keys must be strings")
                return {k: self.value(v) for k, v in zip(keys, o["NS.objects"])}
            if name in ("NSString", "NSMutableString"):
                return o["NS.string"]
            return (name, {k: v for k, v in o.items() if k != "$class"})
        return o


def check(folder):
    layers_archive = Archive(os.path.join(folder, "layers.txt"))
    root = layers_archive.obj(layers_archive.root)
    expect(layers_archive.classname(root) in ("NSArray", "NSMutableArray"), "layers.txt: root is not an array")
    layers = []
    for ref in root["NS.objects"]:
        o = layers_archive.obj(ref)
        expect(layers_archive.classname(o) == "KVDrawingLayer", "layers.txt: element is not a KVDrawingLayer")
        expect(set(o) == {"$class", "layerID", "layerName", "visible", "transparency"},
               f"layers.txt: keys {sorted(o)}")
        expect(isinstance(o["visible"], bool), "layers.txt: visible is not a boolean")
        expect(isinstance(o["transparency"], int) and not isinstance(o["transparency"], bool),
               "layers.txt: transparency is not an integer")
        layer_id = layers_archive.value(o["layerID"])
        expect(isinstance(layer_id, str) and len(layer_id) > 0, "layers.txt: layerID is not a string")
        expect(isinstance(layers_archive.value(o["layerName"]), str), "layers.txt: layerName is not a string")
        layers.append(layer_id)

    labels = 0
    for layer_id in layers:
        state_archive = Archive(os.path.join(folder, layer_id))
        state = state_archive.value(state_archive.root)
        expect(isinstance(state, dict), f"{layer_id}: image state is not a dictionary")
        expect({"transform", "center", "bounds"} <= set(state) <= {"transform", "center", "bounds",
                                                                     "layerBackgroundColor"},
               f"{layer_id}: keys {sorted(state)}")
        expect(all(isinstance(v, str) for v in state.values()), f"{layer_id}: values must be strings")
        expect(state["center"].startswith("{") and state["transform"].startswith("["), f"{layer_id}: geometry")
        label_path = os.path.join(folder, layer_id + "Label")
        if not os.path.exists(label_path):
            continue
        labels += 1
        label_archive = Archive(label_path)
        label = label_archive.value(label_archive.root)
        expect(isinstance(label, dict), f"{layer_id}Label: not a dictionary")
        keys = [k for k in LABEL_KEYS if k in label]
        expect(set(label) <= set(LABEL_KEYS), f"{layer_id}Label: unknown keys {set(label) - set(LABEL_KEYS)}")
        expect(("labelShadowColor" in label) != ("labelShadowColorTransparent" in label),
               f"{layer_id}Label: exactly one of the shadow colour keys")
        for k in keys:
            v = label[k]
            if k in STRING_KEYS:
                expect(isinstance(v, str), f"{layer_id}Label: {k} is {type(v).__name__}, not a string")
            elif k in NUMBER_KEYS:
                expect(isinstance(v, (int, float)) and not isinstance(v, bool),
                       f"{layer_id}Label: {k} is not a number")
        font = label.get("labelTextFont")
        expect(font is None or (font[0] == "UIFont" and isinstance(font[1].get("UIFontName"), plistlib.UID)
                                and isinstance(font[1].get("UIFontPointSize"), (int, float))),
               f"{layer_id}Label: labelTextFont {font!r}")
        if font is not None:
            expect(isinstance(label_archive.value(font[1]["UIFontName"]), str), "font name is not a string")
        shadow = label.get("labelTextShadow")
        expect(shadow is None or (shadow[0] == "NSShadow" and
                                  all(k in shadow[1] for k in ("NSShadowHoriz", "NSShadowVert",
                                                               "NSShadowBlurRadius"))),
               f"{layer_id}Label: labelTextShadow {shadow!r}")
        expect(label["labelTextAlpha"].count(".") == 1 and len(label["labelTextAlpha"].split(".")[1]) == 6,
               f"{layer_id}Label: labelTextAlpha {label['labelTextAlpha']!r} is not %f")
    print(f"layers={len(layers)} labels={labels}")


class Writer:
    """Builds an archive the way the platform's archiver lays it out."""

    def __init__(self):
        self.objects = ["$null"]
        self.classes = {}
        self.strings = {}

    def ref(self, o):
        self.objects.append(o)
        return plistlib.UID(len(self.objects) - 1)

    def cls(self, name, chain):
        if name not in self.classes:
            self.classes[name] = self.ref({"$classname": name, "$classes": chain})
        return self.classes[name]

    def string(self, s):
        if s not in self.strings:
            self.strings[s] = self.ref(s)
        return self.strings[s]

    def value(self, v):
        if v is None:
            return plistlib.UID(0)
        if isinstance(v, str):
            return self.string(v)
        if isinstance(v, (bool, int, float)):
            return self.ref(v)
        if isinstance(v, tuple) and v[0] == "color":
            _, r, g, b, a = v
            return self.ref({"UIColorComponentCount": 4, "UIRed": r, "UIGreen": g, "UIBlue": b, "UIAlpha": a,
                             "NSColorSpace": 1 if a == 1 else 2,
                             "NSRGB": (f"{r:g} {g:g} {b:g}" + ("" if a == 1 else f" {a:g}")).encode() + b"\0",
                             "$class": self.cls("UIColor", ["UIColor", "NSObject"])})
        if isinstance(v, tuple) and v[0] == "font":
            holder = {"UIFontName": self.string(v[1]), "UIFontPointSize": float(v[2]), "UIFontTraits": 0,
                      "UISystemFont": False, "$class": None}
            holder["$class"] = self.cls("UIFont", ["UIFont", "NSObject"])
            return self.ref(holder)
        if isinstance(v, tuple) and v[0] == "shadow":
            _, dx, dy, blur, colour = v
            holder = {"NSShadowHoriz": float(dx), "NSShadowVert": float(dy), "NSShadowBlurRadius": float(blur),
                      "NSShadowColor": self.value(colour), "$class": None}
            holder["$class"] = self.cls("NSShadow", ["NSShadow", "NSObject"])
            return self.ref(holder)
        if isinstance(v, dict):
            holder = self.ref(None)
            keys = [self.value(k) for k in v]
            values = [self.value(x) for x in v.values()]
            self.objects[holder.data] = {"NS.keys": keys, "NS.objects": values,
                                         "$class": self.cls("NSMutableDictionary",
                                                            ["NSMutableDictionary", "NSDictionary", "NSObject"])}
            return holder
        if isinstance(v, list):
            holder = self.ref(None)
            items = [self.value(x) for x in v]
            self.objects[holder.data] = {"NS.objects": items,
                                         "$class": self.cls("NSMutableArray",
                                                            ["NSMutableArray", "NSArray", "NSObject"])}
            return holder
        raise TypeError(v)

    def layer(self, layer_id, name, visible, transparency):
        holder = self.ref(None)
        self.objects[holder.data] = {"layerID": self.string(layer_id), "layerName": self.string(name),
                                     "visible": visible, "transparency": transparency,
                                     "$class": self.cls("KVDrawingLayer", ["KVDrawingLayer", "NSObject"])}
        return holder

    def save(self, path, root):
        data = {"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": {"root": root},
                "$objects": self.objects}
        with open(path, "wb") as f:
            plistlib.dump(data, f, fmt=plistlib.FMT_BINARY, sort_keys=False)


def write(folder):
    os.makedirs(folder, exist_ok=True)
    w = Writer()
    holder = w.ref(None)
    refs = [w.layer("F00D-TEXT", "Text", True, 0), w.layer("F00D-BRAND", "Brand", False, 40)]
    w.objects[holder.data] = {"NS.objects": refs,
                              "$class": w.cls("NSMutableArray", ["NSMutableArray", "NSArray", "NSObject"])}
    w.save(os.path.join(folder, "layers.txt"), holder)

    for layer_id, center, colour in (("F00D-BRAND", "{100, 80}", "#5CA4D7"), ("F00D-TEXT", "{200, 150}", None)):
        state = {"transform": "[1.5, 0, 0, 1.5, 0, 0]", "center": center, "bounds": "{{0, 0}, {120, 60}}"}
        if colour:
            state["layerBackgroundColor"] = colour
        w = Writer()
        w.save(os.path.join(folder, layer_id), w.value(state))

    label = {"viewTransformView": "[1, 0, 0, 1, 0, 0]", "viewCenterView": "{200, 150}",
             "viewFrameView": "{{0, 0}, {240, 80}}", "labelFrameView": "{{0, 0}, {220, 70}}",
             "labelText": "Grand opening", "labelTextColor": "#FF8000",
             "labelTextFont": ("font", "Georgia", 31.5), "labelTextAlignment": 1.0,
             "labelTextFontName": "Georgia",
             "labelTextShadow": ("shadow", 2, -3, 4, ("color", 0.0, 0.0, 1.0, 0.5)),
             "labelTextAlpha": "0.900000", "labelTextFontSize": 31.5, "labelShadowOffsetX": "1.000000",
             "labelShadowOffsetY": "-2.500000", "labelStrokeColor": "#00FF00", "labelStrokeTransparency": 0.25,
             "labelStrokeSize": -3.0, "labelShadowColorTransparent": "YES", "labelShadowTransparency": 0.5,
             "labelShadowSize": 6.0, "labelTextUnderlineStyle": "2"}
    w = Writer()
    w.save(os.path.join(folder, "F00D-TEXTLabel"), w.value(label))
    with open(os.path.join(folder, "title.txt"), "w", encoding="utf-8") as f:
        f.write("Caf\u00e9 poster")
    print("written")


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("check", "write"):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        (check if sys.argv[1] == "check" else write)(sys.argv[2])
    except (Bad, KeyError, plistlib.InvalidFileException, OSError) as e:
        print(f"interop: {e!r}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
