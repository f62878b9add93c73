#!/usr/bin/env python3
"""Cross-checks our keyed archives with an independent reader and writer (Python's plistlib).

  keyed_archive_interop.py check FILE   reads an archive written by our archiver (the fixture of
                                        keyed_archive_interop_test.cpp) and checks its layout and content
  keyed_archive_interop.py write DIR    writes archives laid out as the platform writes them, for our
                                        unarchiver: layers.txt, label_state, background_color
Exit status 0 when all is well; failures are printed one per line.
"""
import math
import os
import plistlib
import sys

UID = plistlib.UID
failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)
    return condition


# --------------------------------------------------------------------------------------------------
# check

class Archive:
    def __init__(self, path):
        with open(path, "rb") as f:
            head = f.read(8)
            f.seek(0)
            expect(head == b"bplist00", "not a binary property list")
            self.plist = plistlib.load(f)
        self.objects = self.plist["$objects"]

    def obj(self, ref):
        assert isinstance(ref, UID), "expected a UID, got %r" % (ref,)
        return self.objects[ref.data]

    def class_of(self, ref):
        entry = self.obj(self.obj(ref)["$class"])
        return entry["$classname"], entry["$classes"]

    def string(self, ref):
        value = self.obj(ref)
        assert isinstance(value, str), "expected a string object, got %r" % (value,)
        return value

    def dictionary(self, ref):
        name, chain = self.class_of(ref)
        expect(name == "NSMutableDictionary", "dictionary class %s" % name)
        expect(chain == ["NSMutableDictionary", "NSDictionary", "NSObject"], "dictionary chain %r" % chain)
        d = self.obj(ref)
        keys = [self.string(k) for k in d["NS.keys"]]
        expect(len(keys) == len(d["NS.objects"]), "keys and values differ in count")
        return dict(zip(keys, d["NS.objects"]))

    def array(self, ref):
        name, chain = self.class_of(ref)
        expect(name == "NSMutableArray", "array class %s" % name)
        expect(chain == ["NSMutableArray", "NSArray", "NSObject"], "array chain %r" % chain)
        return list(self.obj(ref)["NS.objects"])


def close(a, b, eps=1e-9):
    return isinstance(a, float) and abs(a - b) <= eps


def check_colour(archive, ref, rgba=None, grey=None):
    name, chain = archive.class_of(ref)
    expect(name == "UIColor" and chain == ["UIColor", "NSObject"], "colour class %s %r" % (name, chain))
    c = archive.obj(ref)
    if grey is not None:
        white, alpha = grey
        expect(c.get("UIColorComponentCount") == 2, "grey component count %r" % c.get("UIColorComponentCount"))
        expect(close(c.get("UIWhite"), white) and close(c.get("UIAlpha"), alpha), "grey UI values %r" % c)
        expect(c.get("NSColorSpace") == 3, "grey colour space %r" % c.get("NSColorSpace"))
        text = c.get("NSWhite")
        expect(isinstance(text, bytes) and text.endswith(b"\0"), "NSWhite %r" % text)
        numbers = [float(x) for x in text.rstrip(b"\0").split()]
        expect(abs(numbers[0] - white) < 1e-6, "NSWhite value %r" % text)
    else:
        r, g, b, a = rgba
        expect(c.get("UIColorComponentCount") == 4, "RGB component count %r" % c.get("UIColorComponentCount"))
        for key, v in (("UIRed", r), ("UIGreen", g), ("UIBlue", b), ("UIAlpha", a)):
            expect(close(c.get(key), v), "%s = %r" % (key, c.get(key)))
        expect(c.get("NSColorSpace") == 1, "RGB colour space %r" % c.get("NSColorSpace"))
        text = c.get("NSRGB")
        expect(isinstance(text, bytes) and text.endswith(b"\0"), "NSRGB %r" % text)
        numbers = [float(x) for x in text.rstrip(b"\0").split()]
        expected = [r, g, b] + ([] if a == 1 else [a])
        expect(len(numbers) == len(expected) and all(abs(x - y) < 1e-6 for x, y in zip(numbers, expected)),
               "NSRGB numbers %r" % text)


def check(path):
    archive = Archive(path)
    p = archive.plist
    expect(p.get("$archiver") == "NSKeyedArchiver", "$archiver %r" % p.get("$archiver"))
    expect(p.get("$version") == 100000, "$version %r" % p.get("$version"))
    expect(list(p.get("$top", {}).keys()) == ["root"], "$top %r" % p.get("$top"))
    expect(archive.objects[0] == "$null", "$objects[0] %r" % archive.objects[0])
    strings = [o for o in archive.objects if isinstance(o, str)]
    expect(len(strings) == len(set(strings)), "strings are not stored once each")

    root = archive.dictionary(p["$top"]["root"])
    expect(sorted(root) == sorted(["layers", "labelTextFont", "labelTextShadow", "projectBackgroundColor",
                                   "labelTextAlignment", "labelText", "count", "flag", "blob", "when", "none"]),
           "root keys %r" % sorted(root))

    layers = archive.array(root["layers"])
    expect(len(layers) == 2, "layer count %d" % len(layers))
    expected_layers = [("2E3B1C9A-8D44-4F7E-9C1B-0A5D6E7F8A9B", "Wallpaper", True, 40), (None, "Text", False, 0)]
    for ref, (layer_id, layer_name, visible, transparency) in zip(layers, expected_layers):
        name, chain = archive.class_of(ref)
        expect(name == "KVDrawingLayer" and chain == ["KVDrawingLayer", "NSObject"], "layer class %s %r" % (name, chain))
        o = archive.obj(ref)
        expect(set(o) == {"layerID", "layerName", "visible", "transparency", "$class"}, "layer keys %r" % sorted(o))
        expect(isinstance(o["visible"], bool) and o["visible"] == visible, "visible %r" % o["visible"])
        expect(type(o["transparency"]) is int and o["transparency"] == transparency,
               "transparency %r" % o["transparency"])
        if layer_id is None:
            expect(o["layerID"] == UID(0), "missing layerID is not the null reference: %r" % o["layerID"])
        else:
            expect(archive.string(o["layerID"]) == layer_id, "layerID")
        expect(archive.string(o["layerName"]) == layer_name, "layerName")

    font_ref = root["labelTextFont"]
    name, chain = archive.class_of(font_ref)
    expect(name == "UIFont" and chain == ["UIFont", "NSObject"], "font class %s %r" % (name, chain))
    font = archive.obj(font_ref)
    expect(archive.string(font["UIFontName"]) == "Helvetica-Bold", "UIFontName")
    expect(close(font["UIFontPointSize"], 36.0), "UIFontPointSize %r" % font["UIFontPointSize"])

    shadow_ref = root["labelTextShadow"]
    name, chain = archive.class_of(shadow_ref)
    expect(name == "NSShadow" and chain == ["NSShadow", "NSObject"], "shadow class %s %r" % (name, chain))
    shadow = archive.obj(shadow_ref)
    expect(close(shadow["NSShadowHoriz"], 2.0) and close(shadow["NSShadowVert"], 3.0), "shadow offset %r" % shadow)
    expect(close(shadow["NSShadowBlurRadius"], 4.0), "shadow blur %r" % shadow)
    check_colour(archive, shadow["NSShadowColor"], rgba=(1.0, 0.0, 0.0, 0.5))

    check_colour(archive, root["projectBackgroundColor"], grey=(1.0 / 3.0, 1.0))

    expect(close(archive.obj(root["labelTextAlignment"]), 1.0), "labelTextAlignment")
    expect(archive.string(root["labelText"]) == "Caf\u00e9 \u2603 \U0001F600", "labelText %r" % archive.obj(root["labelText"]))
    expect(archive.obj(root["count"]) == -3, "count %r" % archive.obj(root["count"]))
    expect(archive.obj(root["flag"]) is True, "flag")
    expect(archive.obj(root["blob"]) == b"\x00\x01\xff", "blob")
    when = archive.obj(root["when"])
    expect(archive.class_of(root["when"])[0] == "NSDate" and close(when["NS.time"], 1.5), "when %r" % when)
    expect(archive.class_of(root["none"])[0] == "NSNull", "none")


# --------------------------------------------------------------------------------------------------
# write

class Writer:
    """Numbers objects the way the platform's archiver does: object first, its fields, its class last."""

    def __init__(self):
        self.objects = ["$null"]
        self.strings = {}
        self.classes = {}

    def string(self, s):
        if s not in self.strings:
            self.objects.append(s)
            self.strings[s] = UID(len(self.objects) - 1)
        return self.strings[s]

    def plain(self, value):
        self.objects.append(value)
        return UID(len(self.objects) - 1)

    def cls(self, chain):
        key = tuple(chain)
        if key not in self.classes:
            self.objects.append({"$classname": chain[0], "$classes": list(chain)})
            self.classes[key] = UID(len(self.objects) - 1)
        return self.classes[key]

    def obj(self, chain, fill):
        self.objects.append(None)
        slot = len(self.objects) - 1
        fields = fill()
        fields["$class"] = self.cls(chain)
        self.objects[slot] = fields
        return UID(slot)

    def array(self, refs_of):
        return self.obj(["NSMutableArray", "NSArray", "NSObject"], lambda: {"NS.objects": refs_of()})

    def dictionary(self, items):
        def fill():
            keys, values = [], []
            for k, make in items:
                keys.append(self.string(k))
                values.append(make())
            return {"NS.keys": keys, "NS.objects": values}
        return self.obj(["NSMutableDictionary", "NSDictionary", "NSObject"], fill)

    def rgb(self, r, g, b, a):
        def fill():
            text = " ".join("%g" % v for v in ([r, g, b] + ([] if a == 1 else [a]))).encode() + b"\0"
            return {"UIColorComponentCount": 4, "UIRed": r, "UIGreen": g, "UIBlue": b, "UIAlpha": a,
                    "NSColorSpace": 2, "NSRGB": text}
        return self.obj(["UIDeviceRGBColor", "UIColor", "NSObject"], fill)

    def grey(self, w, a):
        def fill():
            text = ("%g" % w).encode() + (b"" if a == 1 else (" %g" % a).encode()) + b"\0"
            return {"UIColorComponentCount": 2, "UIWhite": w, "UIAlpha": a, "NSColorSpace": 4, "NSWhite": text}
        return self.obj(["UIDeviceWhiteColor", "UIColor", "NSObject"], fill)

    def archive(self, root):
        return plistlib.dumps({"$version": 100000, "$archiver": "NSKeyedArchiver", "$top": {"root": root},
                               "$objects": self.objects}, fmt=plistlib.FMT_BINARY)


def write(directory):
    os.makedirs(directory, exist_ok=True)

    w = Writer()

    def layer(layer_id, name, visible, transparency):
        return lambda: w.obj(["KVDrawingLayer", "NSObject"], lambda: {
            "layerID": w.string(layer_id) if layer_id else UID(0),
            "layerName": w.string(name), "visible": visible, "transparency": transparency})

    root = w.array(lambda: [layer("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", "Text", True, 0)(),
                            layer("A1B2C3D4-E5F6-4711-8899-AABBCCDDEEFF", "Wallpaper", False, 25)(),
                            layer(None, "Extra", True, 100)()])
    with open(os.path.join(directory, "layers.txt"), "wb") as f:
        f.write(w.archive(root))

    w = Writer()
    root = w.dictionary([
        ("viewCenterView", lambda: w.string("{270, 135.5}")),
        ("labelText", lambda: w.string("Sale \u2013 50%")),
        ("labelTextColor", lambda: w.string("#FF8000")),
        ("labelTextFont", lambda: w.obj(["UIFont", "NSObject"], lambda: {
            "UIFontName": w.string("Avenir-Heavy"), "UIFontPointSize": 42.0, "UIFontTraits": 2,
            "UISystemFont": False})),
        ("labelTextAlignment", lambda: w.plain(1.0)),
        ("labelTextShadow", lambda: w.obj(["NSShadow", "NSObject"], lambda: {
            "NSShadowHoriz": 1.5, "NSShadowVert": -2.0, "NSShadowBlurRadius": 3.0,
            "NSShadowColor": w.rgb(0.0, 0.0, 0.0, 0.5)})),
        ("labelTextFontSize", lambda: w.plain(42.0)),
        ("labelShadowColorTransparent", lambda: w.string("YES")),
        ("labelTextUnderlineStyle", lambda: w.string("1")),
    ])
    with open(os.path.join(directory, "label_state"), "wb") as f:
        f.write(w.archive(root))

    w = Writer()
    root = w.grey(1.0 / 3.0, 1.0)
    with open(os.path.join(directory, "background_color"), "wb") as f:
        f.write(w.archive(root))


def main(argv):
    if len(argv) != 3 or argv[1] not in ("check", "write"):
        print(__doc__)
        return 2
    try:
        if argv[1] == "check":
            check(argv[2])
        else:
            write(argv[2])
    except Exception as e:  # a layout so wrong that a lookup failed
        failures.append("%s: %s" % (type(e).__name__, e))
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
