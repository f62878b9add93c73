/*
 * Tests the keyed-archive reader and writer over the Value model. Archives are built either from
 * Values with archivedDataWithRootObject, or by hand as plist trees whose $objects table is
 * indexed by Uid references with slot 0 holding $null. They are read back through Unarchiver::open
 * followed by decode, or in one step through unarchiveObjectWithData, which reports failures as an
 * Error message. The groups cover round trips of every value kind and the exact layout the writer
 * produces. They also decode a corpus of archives written by other tools, read hand-written UIKit
 * and AppKit objects, and check that cyclic, malformed, deep, exponentially shared, oversized and
 * corrupted inputs are refused with specific messages.
 */
#include "platform/archive/keyed_archive.h"

#include "platform/archive/plist.h"

#include "archive_test_support.h"

#include <gtest/gtest.h>

#include <random>

using namespace plakio;
using namespace plakio::archive;
using plakio::testing::corpusFile;
using plakio::testing::corpusFiles;

namespace {

// Opens the container and decodes one top-level key as two separate steps, so a bad container and
// a bad object graph are reported with different prefixes. On either failure it records a
// non-fatal failure and returns a default Value.
Value decodeOk(const Bytes& bytes, std::string_view key = "root") {
    auto opened = Unarchiver::open(bytes);
    if (auto e = std::get_if<Error>(&opened)) {
        ADD_FAILURE() << "open: " << e->message;
        return {};
    }
    // open returns either an Unarchiver or an Error; the Error case has already returned, so the
    // variant holds the Unarchiver here.
    auto r = std::get<Unarchiver>(opened).decode(key);
    if (auto e = errorOf(r)) {
        ADD_FAILURE() << "decode " << key << ": " << e->message;
        return {};
    }
    return *get(r);
}

// Returns the message of a full unarchive, or an empty string on success. Tests can then use "" to
// require success and a substring search to require a particular refusal.
std::string decodeError(const Bytes& bytes, const Limits& limits = {}) {
    auto r = unarchiveObjectWithData(bytes, limits);
    auto e = errorOf(r);
    return e ? e->message : std::string();
}

// Writes v with the default archiver and decodes it back from the root key.
Value roundTrip(const Value& v) {
    return decodeOk(archivedDataWithRootObject(v));
}

// Unlike the interop helper, this one also lets the name be null, so both string fields can be
// archived as the null reference.
Object layer(const char* id, const char* name, bool visible, int transparency) {
    Object o;
    o.className = "KVDrawingLayer";
    o.set("layerID", id ? Value(id) : Value(Null{}));
    o.set("layerName", name ? Value(name) : Value(Null{}));
    o.set("visible", visible);
    o.set("transparency", transparency);
    return o;
}

// A hand-made archive: $objects as given, "root" pointing at `root`.
Bytes handMade(plist::Array objects, plist::Node root = plist::Node(plist::Uid{1})) {
    // The header matches what the writer produces ($version 100000, NSKeyedArchiver), so only
    // $objects and the root reference vary. The default root Uid 1 is the first object after the
    // $null placeholder that callers put at index 0.
    plist::Dict archive;
    archive.emplace_back("$version", plist::Node(100000));
    archive.emplace_back("$archiver", plist::Node("NSKeyedArchiver"));
    archive.emplace_back("$top", plist::Node(plist::Dict{{"root", std::move(root)}}));
    archive.emplace_back("$objects", plist::Node(std::move(objects)));
    return plist::writeBinary(plist::Node(std::move(archive)));
}

// $classname is the concrete class, and $classes is the chain from it up to NSObject in order.
plist::Node classEntry(const char* name, std::vector<std::string> chain) {
    plist::Array list;
    for (auto& c : chain)
        list.emplace_back(c);
    return plist::Node(
        plist::Dict{{"$classname", plist::Node(name)}, {"$classes", plist::Node(std::move(list))}});
}

plist::Node uid(std::uint64_t v) {
    return plist::Node(plist::Uid{v});
}

// Shape of an archived array: NS.objects holds Uid references to the elements, and $class refers
// to the class entry at classRef.
plist::Node arrayObject(std::vector<std::uint64_t> items, std::uint64_t classRef) {
    plist::Array refs;
    for (auto i : items)
        refs.push_back(uid(i));
    return plist::Node(plist::Dict{{"NS.objects", plist::Node(std::move(refs))}, {"$class", uid(classRef)}});
}

// The archive as the container sees it, for checks of the written layout.
plist::Node container(const Bytes& bytes) {
    // Parses only the property-list layer without resolving the object graph, so the written
    // layout can be inspected; on failure it records a failure and returns an empty Node.
    auto r = plist::read(bytes);
    EXPECT_TRUE(std::holds_alternative<plist::Node>(r));
    return std::holds_alternative<plist::Node>(r) ? std::get<plist::Node>(r) : plist::Node();
}

// Follows a Uid reference into $objects without checks, so it is used only on archives this writer
// produced.
const plist::Node& object(const plist::Node& archive, const plist::Node& ref) {
    return archive.find("$objects")->asArray()->at(ref.asUid()->value);
}

// Resolves obj's $class reference to its class entry and returns that entry's $classname.
std::string className(const plist::Node& archive, const plist::Node& obj) {
    return *object(archive, *obj.find("$class")).find("$classname")->asString();
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Round trips

TEST(KeyedArchiveRoundTrip, EveryValueKind) {
    // A class with no dedicated model must survive as a generic Object that keeps its full class
    // chain, nested containers and a nil field.
    Object unknown;
    unknown.className = "PKCustom";
    unknown.classes = {"PKCustom", "PKBase", "NSObject"};
    unknown.set("nested", Value(Array{Value(1), Value(Dictionary{{"k", Value("v")}})}));
    unknown.set("none", Value(Null{}));

    // The values cover integer extremes, the text "$null" (which must stay a string rather than
    // become the null slot), empty and non-empty bytes, negative dates and nested containers. They
    // also cover RGB and grey colours including a fully transparent grey, a font, shadows with and
    // without a colour, and layers with all or no strings set.
    const std::vector<Value> values = {
        Value(Null{}),
        Value(true),
        Value(false),
        Value(0),
        Value(std::int64_t{-7}),
        Value(INT64_MAX),
        Value(INT64_MIN),
        Value(0.25),
        Value(-1e-300),
        Value(""),
        Value("Wallpaper"),
        Value("\u00e9t\u00e9 \u2603 \U0001F600"),
        Value("$null"),
        Value(Bytes{}),
        Value(Bytes{0, 1, 255}),
        Value(Date{509523358.684097}),
        Value(Date{-100}),
        Value(Array{}),
        Value(Array{Value(1), Value("a"), Value(Null{}), Value(Array{Value(2.5)})}),
        Value(Dictionary{}),
        Value(Dictionary{{"b", Value(1)}, {"a", Value(Dictionary{{"x", Value(Bytes{9})}})}}),
        Value(Color::rgb(1, 0, 0.5, 1)),
        Value(Color::rgb(0.2, 0.4, 0.6, 0.3)),
        Value(Color::grey(1.0 / 3.0, 1)),
        Value(Color::grey(0, 0)),
        Value(Font{"Helvetica-Bold", 48.5}),
        Value(Shadow{.offset = Size{2, -3.5}, .blurRadius = 4, .color = Color::rgb(0, 0, 0, 0.5)}),
        Value(Shadow{.offset = Size{0, 0}, .blurRadius = 0, .color = std::nullopt}),
        Value(layer("2E3B1C9A-8D44-4F7E-9C1B-0A5D6E7F8A9B", "Wallpaper", true, 40)),
        Value(layer(nullptr, nullptr, false, 0)),
        Value(unknown),
    };
    for (const auto& v : values)
        EXPECT_EQ(roundTrip(v), v) << v.data.index();
}

// Named shared colours lose their identity in the archive: they must come back Plain but with
// equal components and the same grey-ness.
TEST(KeyedArchiveRoundTrip, DecodedColorsArePlainColorsOfTheSameValue) {
    for (const Color& shared : {Color::defaultWhite(), Color::clear()}) {
        const Value back = roundTrip(Value(shared));
        ASSERT_TRUE(back.asColor());
        EXPECT_TRUE(back.asColor()->sameValue(shared));
        EXPECT_EQ(back.asColor()->isGrey(), shared.isGrey());
        EXPECT_EQ(back.asColor()->identity(), Color::Identity::Plain);
    }
}

// Element order, class name, and the string, integer and boolean fields of each layer must all
// survive the round trip.
TEST(KeyedArchiveRoundTrip, LayerListAsTheEditorWritesIt) {
    const Value layers(Array{Value(layer("A", "Text", true, 0)), Value(layer("B", "Wallpaper", false, 100))});
    const Value back = roundTrip(layers);
    ASSERT_TRUE(back.asArray());
    ASSERT_EQ(back.asArray()->size(), 2u);
    const Object& front = *back.asArray()->at(0).asObject();
    EXPECT_EQ(front.className, "KVDrawingLayer");
    EXPECT_EQ(*front.find("layerID")->asString(), "A");
    EXPECT_EQ(*back.asArray()->at(1).find("transparency")->asInteger(), 100);
    EXPECT_FALSE(*back.asArray()->at(1).find("visible")->asBool());
}

// ---------------------------------------------------------------------------------------------------
// The written layout, which other readers of the platform's archives expect.

TEST(KeyedArchiveLayout, HeaderTopAndNull) {
    // An empty array is enough to see the header: $objects[0] is the $null placeholder and the
    // root is Uid 1, the first real object.
    const plist::Node a = container(archivedDataWithRootObject(Value(Array{})));
    EXPECT_EQ(*a.find("$archiver")->asString(), "NSKeyedArchiver");
    EXPECT_EQ(*a.find("$version")->asInteger(), 100000);
    EXPECT_EQ(a.find("$top")->find("root")->asUid()->value, 1u);
    EXPECT_EQ(*a.find("$objects")->asArray()->at(0).asString(), "$null");
    const plist::Node& root = object(a, *a.find("$top")->find("root"));
    EXPECT_EQ(className(a, root), "NSMutableArray");
    // Arrays are written as NSMutableArray, with a three-entry class chain whose middle entry is
    // NSArray.
    const auto& chain = *object(a, *root.find("$class")).find("$classes")->asArray();
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(*chain[1].asString(), "NSArray");
}

TEST(KeyedArchiveLayout, LayerRecordFieldsAndSharedEntries) {
    // Both layers use the name Text, so the writer must store that string once and the class entry
    // once.
    const Value layers(Array{Value(layer("A", "Text", true, 40)), Value(layer("B", "Text", false, 0))});
    const plist::Node a = container(archivedDataWithRootObject(layers));
    const auto& objects = *a.find("$objects")->asArray();
    const plist::Node& root = object(a, *a.find("$top")->find("root"));
    const auto& refs = *root.find("NS.objects")->asArray();
    ASSERT_EQ(refs.size(), 2u);
    const plist::Node& first = object(a, refs[0]);
    const plist::Node& second = object(a, refs[1]);
    EXPECT_EQ(className(a, first), "KVDrawingLayer");
    // Booleans and integers are stored inline in the record, while strings such as layerID are
    // references to separate $objects entries.
    EXPECT_EQ(*first.find("visible")->asBool(), true);
    EXPECT_EQ(*first.find("transparency")->asInteger(), 40);
    EXPECT_EQ(*object(a, *first.find("layerID")).asString(), "A");
    // One entry per distinct string and per class.
    EXPECT_EQ(first.find("layerName")->asUid()->value, second.find("layerName")->asUid()->value);
    EXPECT_EQ(first.find("$class")->asUid()->value, second.find("$class")->asUid()->value);
    std::size_t textEntries = 0;
    for (const auto& o : objects)
        if (o.asString() && *o.asString() == "Text") ++textEntries;
    EXPECT_EQ(textEntries, 1u);
}

TEST(KeyedArchiveLayout, NilFieldIsTheNullReference) {
    const plist::Node a = container(archivedDataWithRootObject(Value(layer(nullptr, "Brand", true, 0))));
    const plist::Node& root = object(a, *a.find("$top")->find("root"));
    // A Null field is written as Uid 0, which points at the $null placeholder.
    EXPECT_EQ(root.find("layerID")->asUid()->value, 0u);
}

TEST(KeyedArchiveLayout, ColorsCarryBothTheUIKitAndTheAppKitForms) {
    // Each colour carries both the UIKit fields (a component count with UIRed through UIAlpha, or
    // UIWhite) and an AppKit ASCII form with its colour-space number.
    struct Case {
        Color color;
        std::int64_t componentCount;
        std::int64_t colorSpace;
        const char* asciiKey;
        std::string ascii;
    };
    // RGB colours use four components and space 1, greys use two and space 3. The ASCII text ends
    // in a NUL, hence the explicit lengths, and alpha is appended only when it is not 1: rgb(1, 0,
    // 0.5) gives "1 0 0.5" but alpha 0.25 adds " 0.25".
    const Case cases[] = {
        {Color::rgb(1, 0, 0.5), 4, 1, "NSRGB", std::string("1 0 0.5\0", 8)},
        {Color::rgb(0, 0, 1, 0.25), 4, 1, "NSRGB", std::string("0 0 1 0.25\0", 11)},
        {Color::darkGrey(), 2, 3, "NSWhite", std::string("0.33333334\0", 11)},
        {Color::grey(1, 0.5), 2, 3, "NSWhite", std::string("1 0.5\0", 6)},
    };
    for (const auto& c : cases) {
        const plist::Node a = container(archivedDataWithRootObject(Value(c.color)));
        const plist::Node& root = object(a, *a.find("$top")->find("root"));
        EXPECT_EQ(className(a, root), "UIColor");
        EXPECT_EQ(*root.find("UIColorComponentCount")->asInteger(), c.componentCount);
        EXPECT_EQ(*root.find("NSColorSpace")->asInteger(), c.colorSpace);
        // UIAlpha is written even when alpha is 1.
        EXPECT_DOUBLE_EQ(*root.find("UIAlpha")->asReal(), c.color.alpha());
        if (c.componentCount == 4) {
            EXPECT_DOUBLE_EQ(*root.find("UIRed")->asReal(), c.color.red());
            EXPECT_DOUBLE_EQ(*root.find("UIBlue")->asReal(), c.color.blue());
        } else {
            // For a grey, UIWhite is compared with red(), which the grey colour reports as its
            // level.
            EXPECT_DOUBLE_EQ(*root.find("UIWhite")->asReal(), c.color.red());
        }
        // The data is compared as a string so that the trailing NUL counts.
        const Bytes& ascii = *root.find(c.asciiKey)->asData();
        EXPECT_EQ(std::string(ascii.begin(), ascii.end()), c.ascii);
    }
}

TEST(KeyedArchiveLayout, FontAndShadow) {
    const Value state(
        Dictionary{{"labelTextFont", Value(Font{"Futura-Medium", 36})},
                   {"labelTextShadow",
                    Value(Shadow{.offset = Size{1, 2}, .blurRadius = 3, .color = Color::rgb(1, 0, 0)})}});
    const plist::Node a = container(archivedDataWithRootObject(state));
    const plist::Node& root = object(a, *a.find("$top")->find("root"));
    EXPECT_EQ(className(a, root), "NSMutableDictionary");
    // A dictionary's NS.objects follow insertion order, so index 0 is the font and index 1 the
    // shadow.
    const auto& values = *root.find("NS.objects")->asArray();
    const plist::Node& font = object(a, values[0]);
    EXPECT_EQ(className(a, font), "UIFont");
    // The font name is a reference to a string entry, while the point size is stored inline as a
    // real.
    EXPECT_EQ(*object(a, *font.find("UIFontName")).asString(), "Futura-Medium");
    EXPECT_DOUBLE_EQ(*font.find("UIFontPointSize")->asReal(), 36);
    const plist::Node& shadow = object(a, values[1]);
    EXPECT_EQ(className(a, shadow), "NSShadow");
    EXPECT_DOUBLE_EQ(*shadow.find("NSShadowHoriz")->asReal(), 1);
    EXPECT_DOUBLE_EQ(*shadow.find("NSShadowVert")->asReal(), 2);
    EXPECT_DOUBLE_EQ(*shadow.find("NSShadowBlurRadius")->asReal(), 3);
    // The shadow colour is a nested reference to a full UIColor object, not inline components.
    EXPECT_EQ(className(a, object(a, *shadow.find("NSShadowColor"))), "UIColor");
}

// ---------------------------------------------------------------------------------------------------
// Archives written by the platform.

TEST(KeyedArchiveCorpus, EveryFileOpensAndEveryTopObjectDecodesOrIsRefusedCleanly) {
    // Every corpus file must open and list at least one top key. Each key must decode, except in
    // files known to hold cycles, where the refusal must say the object contains itself.
    for (const auto& path : corpusFiles("keyed-archives")) {
        auto bytes = readFile(path);
        ASSERT_TRUE(bytes);
        auto opened = Unarchiver::open(*bytes);
        auto e = std::get_if<Error>(&opened);
        ASSERT_FALSE(e) << path.filename() << ": " << e->message;
        const Unarchiver& u = std::get<Unarchiver>(opened);
        EXPECT_FALSE(u.topKeys().empty()) << path.filename();
        for (const auto& key : u.topKeys()) {
            auto r = u.decode(key);
            const std::string name = path.filename().string();
            // rfind with position 0 only matches at the start, so this is a prefix test for the
            // compiled interface files.
            const bool cyclic = name == "bpylist2_circular_archive.bplist" || name.rfind("nib_", 0) == 0;
            if (cyclic) {
                ASSERT_TRUE(errorOf(r)) << name;
                EXPECT_NE(errorOf(r)->message.find("contains itself"), std::string::npos)
                    << errorOf(r)->message;
            } else {
                EXPECT_TRUE(get(r)) << name << " " << key << ": " << (errorOf(r) ? errorOf(r)->message : "");
            }
        }
    }
}

// Classes the reader does not model become Objects that keep the class name, the full chain and
// the decoded fields.
TEST(KeyedArchiveCorpus, CustomClassesBecomeObjects) {
    const Value simple = decodeOk(corpusFile("keyed-archives/bpylist2_simple_archive.bplist"));
    ASSERT_TRUE(simple.asObject());
    EXPECT_EQ(simple.asObject()->className, "crap.Foo");
    EXPECT_EQ(simple.asObject()->classes, (std::vector<std::string>{"crap.Foo", "NSCoder", "NSObject"}));
    EXPECT_EQ(*simple.find("title")->asString(), "yo");
    EXPECT_EQ(*simple.find("count")->asInteger(), 42);
    EXPECT_TRUE(*simple.find("active")->asBool());

    const Value complex = decodeOk(corpusFile("keyed-archives/bpylist2_complex_archive.bplist"));
    EXPECT_EQ(*complex.find("categories"), Value(Array{Value("banana"), Value("apple")}));
    EXPECT_EQ(*complex.find("metadata"),
              Value(Dictionary{{"fruit", Value("kiwi")}, {"veg", Value("asparagus")}}));

    const Value recursive = decodeOk(corpusFile("keyed-archives/bpylist2_recursive_archive.bplist"));
    EXPECT_EQ(*recursive.find("recursive")->find("title")->asString(), "yo");
    // The recursion ends in a nil field, which decodes as Null.
    EXPECT_TRUE(recursive.find("recursive")->find("recursive")->isNull());

    EXPECT_TRUE(decodeOk(corpusFile("keyed-archives/bpylist2_null_archive.bplist")).find("empty")->isNull());
    // An empty data object decodes to empty Bytes rather than Null.
    EXPECT_EQ(*decodeOk(corpusFile("keyed-archives/bpylist2_data_archive.bplist")).find("stamp"),
              Value(Bytes{}));
    EXPECT_EQ(*decodeOk(corpusFile("keyed-archives/bpylist2_date_archive.bplist")).find("stamp"),
              Value(Date{509523358.684097}));

    const Value table = decodeOk(corpusFile("keyed-archives/bpylist2_fullChangeLog_instruments.bplist"));
    EXPECT_EQ(table.asObject()->className, "JNStreamTable");
    EXPECT_EQ(table.find("columns")->asArray()->size(), 7u);
    EXPECT_TRUE(table.find("replyColumns")->isNull());
}

// An archived string subclass decodes as a plain string, while attributed strings stay objects
// exposing their NSString text and raw NSAttributeInfo bytes.
TEST(KeyedArchiveCorpus, StringSubclassesAndMutableStrings) {
    EXPECT_EQ(decodeOk(corpusFile("keyed-archives/cpython_keyed_archive_pyobjc.bplist")),
              Value("KeyArchive UID Test"));
    const Value attributed = decodeOk(corpusFile("keyed-archives/scf_NSMutableAttributedString.bplist"));
    EXPECT_EQ(*attributed.find("NSString"), Value("0123456789"));
    EXPECT_EQ(attributed.find("NSAttributeInfo")->asData()->size(), 12u);
}

TEST(KeyedArchiveCorpus, TopKeysOtherThanRoot) {
    // These archives use top keys $0, $1 and so on instead of root, so the key is passed to
    // decodeOk.
    const Bytes arrays = corpusFile("keyed-archives/dp_arrays.bin");
    const Value hello("Hello, World!");
    EXPECT_EQ(decodeOk(arrays, "$0"),
              Value(Array{Value(1), Value(1), Value(1.0), Value(1.5),
                          Value(Bytes{'a', 's', 'd', 'f', 'a', 's', 'd', 'f', 'a', 'd', 's', 'f', 'a', 'd',
                                      's', 'f'}),
                          Value(true), hello, hello, hello, Value(false), Value(false), Value(42)}));
    EXPECT_EQ(decodeOk(arrays, "$1"), Value(Array{Value(true), hello, Value(42)}));
    EXPECT_EQ(decodeOk(arrays, "$2"), Value(Array{Value(true)}));                   // NSSet
    EXPECT_EQ(decodeOk(arrays, "$3"), Value(Array{Value(42), Value(true), hello})); // NSMutableSet

    EXPECT_EQ(decodeOk(corpusFile("keyed-archives/dp_nestedarrays.bin"), "$0"),
              Value(Array{Value(Array{Value(true)}), Value(Array{Value(42), Value(true), hello})}));
    EXPECT_EQ(decodeOk(corpusFile("keyed-archives/dp_onevalue.bin"), "$0"), Value(true));

    // dp_primitives has twelve top keys and none named root, so the one-step unarchive, which
    // decodes root, must fail with a message naming it.
    auto opened = Unarchiver::open(corpusFile("keyed-archives/dp_primitives.bin"));
    ASSERT_TRUE(std::holds_alternative<Unarchiver>(opened));
    EXPECT_EQ(std::get<Unarchiver>(opened).topKeys().size(), 12u);
    EXPECT_FALSE(std::get<Unarchiver>(opened).containsKey("root"));
    EXPECT_NE(
        decodeError(corpusFile("keyed-archives/dp_primitives.bin")).find("no top-level object \"root\""),
        std::string::npos);
}

// XML and binary property lists holding the same archive must decode to equal Values, checked here
// for a dictionary and for each of the twelve primitive keys.
TEST(KeyedArchiveCorpus, XmlArchivesDecodeLikeTheirBinaryTwins) {
    const Value dict = decodeOk(corpusFile("keyed-archives/dp_dict.bin"), "$0");
    EXPECT_EQ(dict,
              Value(Dictionary{{"int", Value(1)},
                               {"string", Value("string")},
                               {"array", Value(Array{Value(true), Value("Hello, World!"), Value(42)})}}));
    EXPECT_EQ(decodeOk(corpusFile("keyed-archives/dp_dict.xml"), "$0"), dict);
    for (int i = 0; i < 12; ++i) {
        const std::string key = "$" + std::to_string(i);
        EXPECT_EQ(decodeOk(corpusFile("keyed-archives/dp_primitives.xml"), key),
                  decodeOk(corpusFile("keyed-archives/dp_primitives.bin"), key))
            << key;
    }
    EXPECT_EQ(decodeOk(corpusFile("keyed-archives/scf_ArrayTest_xml.plist")),
              Value(Array{Value("baa"), Value("baa"), Value("black"), Value("sheep")}));
}

TEST(KeyedArchiveCorpus, DeviceMessages) {
    // Device message archives may hold a bare boolean or integer as the root.
    EXPECT_EQ(decodeOk(corpusFile("keyed-archives/dtx_bool_true.bplist")), Value(true));
    EXPECT_EQ(decodeOk(corpusFile("keyed-archives/dtx_integer_10.bplist")), Value(10));

    const Value gpu = decodeOk(corpusFile("keyed-archives/dtx_nsarray_gpuinfo.bplist"));
    const Value& info = gpu.asArray()->at(0);
    EXPECT_EQ(*info.find("vendor-name"), Value("Apple"));
    // 4294967998 does not fit in 32 bits, so the decoded integer keeps its full width.
    EXPECT_EQ(*info.find("accelerator-id"), Value(std::int64_t{4294967998}));
    EXPECT_EQ(*info.find("displays")->asArray()->at(0).find("resolution"),
              Value(Array{Value(1242.0), Value(2688.0)}));

    const Value networking = decodeOk(corpusFile("keyed-archives/dtx_nsarray_networking.bplist"));
    EXPECT_EQ(networking.asArray()->at(1).asArray()->at(3), Value(-2));

    const Value processes = decodeOk(corpusFile("keyed-archives/dtx_nsarray_runningprocesses.bplist"));
    // All 328 entries must decode, with start dates kept as the archive's seconds value.
    ASSERT_EQ(processes.asArray()->size(), 328u);
    EXPECT_EQ(*processes.asArray()->at(0).find("name"), Value("contactsd"));
    EXPECT_EQ(*processes.asArray()->at(0).find("startDate"), Value(Date{680457815.615284}));

    const Value config = decodeOk(corpusFile("keyed-archives/dtx_nsdictionary_setconfig.bplist"));
    EXPECT_EQ(*config.find("ur"), Value(500));
    const Value& tc = config.find("tc")->asArray()->at(0);
    EXPECT_EQ(*tc.find("uuid"), Value("2C46B61A-CDA9-4D59-B901-22E28B08C260"));
    EXPECT_EQ(tc.find("kdf2")->asArray()->size(), 3u);

    const Value energy = decodeOk(corpusFile("keyed-archives/dtx_nsset_energy.bplist"));
    ASSERT_EQ(energy.asArray()->size(), 7u);
    EXPECT_EQ(energy.asArray()->at(1), Value("energy.CPU"));
}

// Foundation classes without a dedicated model (URL, UUID, measurement, index set) decode as
// Objects exposing their NS.* fields, while ordered sets become plain arrays.
TEST(KeyedArchiveCorpus, FoundationValueClasses) {
    const Value complex = decodeOk(corpusFile("keyed-archives/scf_ComplexTest.bplist"));
    EXPECT_EQ(*complex.find("array"), Value(Array{Value(Null{}), Value("hello"), Value(34545),
                                                  Value(Dictionary{{"key", Value("val")}})}));
    EXPECT_EQ(complex.find("url")->asObject()->className, "NSURL");
    EXPECT_EQ(*complex.find("url")->find("NS.base")->find("NS.relative"), Value("https://www.swift.org"));
    EXPECT_EQ(complex.find("uuid")->find("NS.uuidbytes")->asData()->size(), 16u);

    const Value measurement = decodeOk(corpusFile("keyed-archives/scf_NSMeasurement-Length.bplist"));
    EXPECT_EQ(*measurement.find("NS.value"), Value(45.0));
    EXPECT_EQ(*measurement.find("NS.unit")->find("NS.symbol"), Value("mi"));

    EXPECT_EQ(decodeOk(corpusFile("keyed-archives/scf_NSOrderedSet-Numbers.bplist")),
              Value(Array{Value(1), Value(2), Value(3), Value(4), Value(5)}));
    EXPECT_EQ(decodeOk(corpusFile("keyed-archives/scf_NSIndexSet-ManyRanges.bplist"))
                  .find("NSRangeData")
                  ->asData()
                  ->size(),
              17u);
    EXPECT_EQ(*decodeOk(corpusFile("keyed-archives/scf_NSAttributedString.bplist")).find("NSString"),
              Value("0123456789"));
}

// A compiled interface has views that refer back to their superviews, so objects are decoded one
// index at a time through decodeObjectAt, and those refused for cycles are skipped. The colours
// and fonts that do decode are then searched.
TEST(KeyedArchiveCorpus, AppKitColorsAndFontsOfACompiledInterface) {
    auto opened =
        Unarchiver::open(corpusFile("keyed-archives/nib_hexfiendling_MainMenu_keyedobjects.bplist"));
    ASSERT_TRUE(std::holds_alternative<Unarchiver>(opened));
    const Unarchiver& nib = std::get<Unarchiver>(opened);
    EXPECT_EQ(nib.topKeys(), std::vector<std::string>{"IB.objectdata"});
    std::vector<Color> colors;
    std::vector<Font> fonts;
    // Index 0 is the $null placeholder, so the scan starts at 1.
    for (std::uint64_t i = 1; i < nib.objectCount(); ++i) {
        auto r = nib.decodeObjectAt(i);
        if (!get(r)) continue; // views refer back to their superviews
        if (auto c = get(r)->asColor()) colors.push_back(*c);
        if (auto f = get(r)->asFont()) fonts.push_back(*f);
    }
    auto has = [&](auto pred) { return std::any_of(colors.begin(), colors.end(), pred); };
    // "NSWhite" = "0.66666669", calibrated white.
    EXPECT_TRUE(has([](const Color& c) {
        // The white level is parsed from decimal text, so it is compared within a tolerance rather
        // than exactly.
        return c.isGrey() && std::abs(c.red() - 0.66666669) < 1e-9 && c.alpha() == 1;
    }));
    // "NSRGB" = "0 0 1", calibrated RGB.
    EXPECT_TRUE(
        has([](const Color& c) { return !c.isGrey() && c.red() == 0 && c.green() == 0 && c.blue() == 1; }));
    // Catalogue colours resolve to their nested fallback colour.
    auto catalogue = nib.decodeObjectAt(41);
    ASSERT_TRUE(get(catalogue) && get(catalogue)->asColor());
    EXPECT_NEAR(get(catalogue)->asColor()->red(), 0.66666669, 1e-9);
    ASSERT_FALSE(fonts.empty());
    // At least one font has the 13-point size, and no font decodes with an empty name.
    EXPECT_TRUE(std::any_of(fonts.begin(), fonts.end(), [](const Font& f) { return f.pointSize == 13; }));
    EXPECT_TRUE(std::all_of(fonts.begin(), fonts.end(), [](const Font& f) { return !f.name.empty(); }));
}

// ---------------------------------------------------------------------------------------------------
// Platform-style objects written by hand, as the platform writes them.

TEST(KeyedArchiveReading, UIKitColorFontAndShadow) {
    // Table layout: 1 is the root dictionary, 2 to 4 its keys, 5 the font with its name at 6, and
    // 7 the shadow. 8 is the shadow's grey colour with its class at 9, 10 is an RGB colour with
    // its class at 11, and 13 to 15 are the dictionary, font and shadow classes.
    plist::Array objects{
        plist::Node("$null"),
        plist::Node(plist::Dict{{"NS.keys", plist::Node(plist::Array{uid(2), uid(3), uid(4)})},
                                {"NS.objects", plist::Node(plist::Array{uid(5), uid(7), uid(10)})},
                                {"$class", uid(13)}}),
        plist::Node("labelTextFont"),
        plist::Node("labelTextShadow"),
        plist::Node("color"),
        plist::Node(
            plist::Dict{{"UIFontName", uid(6)}, {"UIFontPointSize", plist::Node(24.0)}, {"$class", uid(14)}}),
        plist::Node("Avenir-Heavy"),
        plist::Node(plist::Dict{{"NSShadowHoriz", plist::Node(3.0)},
                                {"NSShadowVert", plist::Node(-1.0)},
                                {"NSShadowBlurRadius", plist::Node(2.0)},
                                {"NSShadowColor", uid(8)},
                                {"$class", uid(15)}}),
        plist::Node(plist::Dict{{"UIColorComponentCount", plist::Node(2)},
                                {"UIWhite", plist::Node(0.5)},
                                {"UIAlpha", plist::Node(0.75)},
                                {"$class", uid(9)}}),
        classEntry("UIDeviceWhiteColor", {"UIDeviceWhiteColor", "UIColor", "NSObject"}),
        plist::Node(plist::Dict{{"UIColorComponentCount", plist::Node(4)},
                                {"UIRed", plist::Node(1.0)},
                                {"UIGreen", plist::Node(0.5)},
                                {"UIBlue", plist::Node(0.25)},
                                {"UIAlpha", plist::Node(1.0)},
                                {"NSRGB", plist::Node(Bytes{'0', ' ', '0', ' ', '0', 0})},
                                {"NSColorSpace", plist::Node(2)},
                                {"$class", uid(11)}}),
        classEntry("UIDeviceRGBColor", {"UIDeviceRGBColor", "UIColor", "NSObject"}),
        plist::Node(0),
        classEntry("NSDictionary", {"NSDictionary", "NSObject"}),
        classEntry("UIFont", {"UIFont", "NSObject"}),
        classEntry("NSShadow", {"NSShadow", "NSObject"}),
    };
    const Value state = decodeOk(handMade(objects));
    // A point size written as the real 24.0 must compare equal to a Font built with 24.
    EXPECT_EQ(*state.find("labelTextFont"), Value(Font{"Avenir-Heavy", 24}));
    const Shadow& shadow = *state.find("labelTextShadow")->asTextShadow();
    EXPECT_EQ(shadow.offset, (Size{3, -1}));
    EXPECT_EQ(shadow.blurRadius, 2);
    ASSERT_TRUE(shadow.color);
    EXPECT_TRUE(shadow.color->isGrey());
    // The UIWhite and UIAlpha fields of a two-component colour give a grey of 0.5 at alpha 0.75.
    EXPECT_TRUE(shadow.color->sameValue(Color::grey(0.5, 0.75)));
    // The UIKit components win over the AppKit ones.
    EXPECT_TRUE(state.find("color")->asColor()->sameValue(Color::rgb(1, 0.5, 0.25)));
}

// Colours written only in AppKit form, one case per colour-space number. The ASCII components
// appear NUL-terminated, bare, or stored as a string instead of data.
TEST(KeyedArchiveReading, AppKitColorForms) {
    struct Case {
        const char* name;
        plist::Dict fields;
        Color expected;
    };
    // Appends a NUL terminator unless nul is false, so both the terminated and the bare data forms
    // are exercised.
    auto text = [](std::string s, bool nul = true) {
        Bytes b(s.begin(), s.end());
        if (nul) b.push_back(0);
        return plist::Node(b);
    };
    // For CMYK, the expected pure red matches the usual conversion red = (1 - c)(1 - k): "0 1 1 0"
    // gives red 1, green 0, blue 0.
    const std::vector<Case> cases = {
        {"calibrated RGB",
         {{"NSColorSpace", plist::Node(1)}, {"NSRGB", text("0.5 0.25 1")}},
         Color::rgb(0.5, 0.25, 1)},
        {"device RGB with alpha",
         {{"NSColorSpace", plist::Node(2)}, {"NSRGB", text("1 0 0 0.5")}},
         Color::rgb(1, 0, 0, 0.5)},
        {"RGB without NUL",
         {{"NSColorSpace", plist::Node(1)}, {"NSRGB", text("0 1 0", false)}},
         Color::rgb(0, 1, 0)},
        {"RGB as a string",
         {{"NSColorSpace", plist::Node(1)}, {"NSRGB", plist::Node("0 0 1")}},
         Color::rgb(0, 0, 1)},
        {"calibrated white",
         {{"NSColorSpace", plist::Node(3)}, {"NSWhite", text("0.66666669")}},
         Color::grey(0.66666669)},
        {"device white with alpha",
         {{"NSColorSpace", plist::Node(4)}, {"NSWhite", text("1 0.25")}},
         Color::grey(1, 0.25)},
        {"CMYK", {{"NSColorSpace", plist::Node(5)}, {"NSCMYK", text("0 1 1 0")}}, Color::rgb(1, 0, 0)},
    };
    for (const auto& c : cases) {
        plist::Dict fields = c.fields;
        // The class reference is appended per case, so every case points at the NSColor entry at
        // index 2.
        fields.emplace_back("$class", uid(2));
        const Value v = decodeOk(handMade(
            {plist::Node("$null"), plist::Node(fields), classEntry("NSColor", {"NSColor", "NSObject"})}));
        ASSERT_TRUE(v.asColor()) << c.name;
        EXPECT_TRUE(v.asColor()->sameValue(c.expected)) << c.name;
        // Grey-ness must follow the colour space: the white spaces 3 and 4 decode as greys, and
        // the others as RGB.
        EXPECT_EQ(v.asColor()->isGrey(), c.expected.isGrey()) << c.name;
    }
}

TEST(KeyedArchiveReading, AppKitFont) {
    // NSName refers to the string at index 2 and NSSize gives the point size; the NSfFlags field
    // does not appear in the expected Font.
    const Value f =
        decodeOk(handMade({plist::Node("$null"),
                           plist::Node(plist::Dict{{"NSName", uid(2)},
                                                   {"NSSize", plist::Node(11.0)},
                                                   {"NSfFlags", plist::Node(16)},
                                                   {"$class", uid(3)}}),
                           plist::Node("LucidaGrande"), classEntry("NSFont", {"NSFont", "NSObject"})}));
    EXPECT_EQ(f, Value(Font{"LucidaGrande", 11}));
}

TEST(KeyedArchiveReading, SharedObjectReferencedTwiceDecodesTwice) {
    // Array 1 lists array 2 twice. Sharing that is not a cycle must decode to two equal copies
    // rather than be refused as self-containing.
    const Value v = decodeOk(handMade({plist::Node("$null"), arrayObject({2, 2}, 4), arrayObject({3}, 4),
                                       plist::Node("leaf"), classEntry("NSArray", {"NSArray", "NSObject"})}));
    const Value inner(Array{Value("leaf")});
    EXPECT_EQ(v, Value(Array{inner, inner}));
}

// ---------------------------------------------------------------------------------------------------
// Hostile archives are refused with a message.

TEST(KeyedArchiveHostile, MalformedGraphsAreRefused) {
    const plist::Node arrayClass = classEntry("NSArray", {"NSArray", "NSObject"});
    const plist::Node dictClass = classEntry("NSDictionary", {"NSDictionary", "NSObject"});
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    // These two containers are written directly because handMade always supplies both $objects and
    // $top.
    plist::Dict noObjects{{"$archiver", plist::Node("NSKeyedArchiver")},
                          {"$top", plist::Node(plist::Dict{{"root", uid(1)}})},
                          {"$objects", plist::Node("not an array")}};
    plist::Dict noTop{{"$archiver", plist::Node("NSKeyedArchiver")},
                      {"$objects", plist::Node(plist::Array{})}};
    // Each case pairs a malformed archive with a fragment of the expected message. The cases cover
    // direct and indirect cycles, references out of range, broken class entries and container
    // fields of the wrong type. They also cover dictionaries with bad or unmatched keys, modelled
    // objects missing required fields, and container-level failures.
    const std::vector<Case> cases = {
        {"array containing itself", handMade({plist::Node("$null"), arrayObject({1}, 2), arrayClass}),
         "contains itself"},
        {"two arrays containing each other",
         handMade({plist::Node("$null"), arrayObject({2}, 3), arrayObject({1}, 3), arrayClass}),
         "contains itself"},
        {"element reference out of range", handMade({plist::Node("$null"), arrayObject({99}, 2), arrayClass}),
         "reference 99 out of range"},
        {"top reference out of range", handMade({plist::Node("$null")}, uid(5)), "out of range"},
        {"class reference out of range",
         handMade({plist::Node("$null"), plist::Node(plist::Dict{{"$class", uid(40)}})}),
         "class reference out of range"},
        {"class is not a reference",
         handMade({plist::Node("$null"), plist::Node(plist::Dict{{"$class", plist::Node("NSArray")}})}),
         "\"$class\" is not a reference"},
        {"class entry without a name",
         handMade({plist::Node("$null"), plist::Node(plist::Dict{{"$class", uid(2)}}),
                   plist::Node(plist::Dict{})}),
         "without \"$classname\""},
        {"$classes not an array",
         handMade({plist::Node("$null"), plist::Node(plist::Dict{{"$class", uid(2)}}),
                   plist::Node(plist::Dict{{"$classname", plist::Node("X")}, {"$classes", plist::Node(3)}})}),
         "\"$classes\" is not an array"},
        {"NS.objects not an array",
         handMade({plist::Node("$null"),
                   plist::Node(plist::Dict{{"NS.objects", plist::Node(7)}, {"$class", uid(2)}}), arrayClass}),
         "NS.objects is not an array"},
        {"dictionary keyed by a number",
         handMade({plist::Node("$null"),
                   plist::Node(plist::Dict{{"NS.keys", plist::Node(plist::Array{uid(3)})},
                                           {"NS.objects", plist::Node(plist::Array{uid(3)})},
                                           {"$class", uid(2)}}),
                   dictClass, plist::Node(5)}),
         "key is not a string"},
        {"dictionary with more keys than values",
         handMade({plist::Node("$null"),
                   plist::Node(plist::Dict{{"NS.keys", plist::Node(plist::Array{uid(3), uid(3)})},
                                           {"NS.objects", plist::Node(plist::Array{uid(3)})},
                                           {"$class", uid(2)}}),
                   dictClass, plist::Node("k")}),
         "unequal"},
        {"colour without components",
         handMade({plist::Node("$null"), plist::Node(plist::Dict{{"$class", uid(2)}}),
                   classEntry("UIColor", {"UIColor", "NSObject"})}),
         "colour without readable components"},
        {"font without a name",
         handMade({plist::Node("$null"),
                   plist::Node(plist::Dict{{"UIFontPointSize", plist::Node(3.0)}, {"$class", uid(2)}}),
                   classEntry("UIFont", {"UIFont", "NSObject"})}),
         "font without a name"},
        {"shadow colour that is a string",
         handMade({plist::Node("$null"),
                   plist::Node(plist::Dict{{"NSShadowColor", uid(3)}, {"$class", uid(2)}}),
                   classEntry("NSShadow", {"NSShadow", "NSObject"}), plist::Node("red")}),
         "shadow colour is not a colour"},
        {"colour component that is text",
         handMade({plist::Node("$null"),
                   plist::Node(plist::Dict{{"UIRed", plist::Node("1")}, {"$class", uid(2)}}),
                   classEntry("UIColor", {"UIColor", "NSObject"})}),
         "\"UIRed\" is not a number"},
        {"$objects not an array", plist::writeBinary(plist::Node(noObjects)), "no \"$objects\" array"},
        {"no $top", plist::writeBinary(plist::Node(noTop)), "no \"$top\" dictionary"},
        {"not a dictionary", plist::writeBinary(plist::Node(plist::Array{})), "not a dictionary"},
        {"not a property list", Bytes{'h', 'e', 'l', 'l', 'o'}, "not a property list"},
    };
    for (const auto& c : cases) {
        // Only a substring of the message is checked, so wording around it may change without
        // breaking the test.
        const std::string message = decodeError(c.bytes);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": \"" << message << "\"";
    }
}

TEST(KeyedArchiveHostile, NestingIsBounded) {
    // Builds a chain of depth arrays: object i + 2 holds a reference to object i + 3, the last
    // array is empty, the class sits at index 1 and the root at 2. For example, depth 3 gives 2 ->
    // 3 -> 4.
    auto nested = [](int depth) {
        plist::Array objects{plist::Node("$null"), classEntry("NSArray", {"NSArray", "NSObject"})};
        for (int i = 0; i < depth; ++i)
            objects.push_back(arrayObject(i + 1 < depth ? std::vector<std::uint64_t>{std::uint64_t(i) + 3}
                                                        : std::vector<std::uint64_t>{},
                                          1));
        return handMade(objects, uid(2));
    };
    // 100 levels must decode, 300 must exceed the limit of 256 named in the message, and 20000
    // must also be refused with a depth message.
    EXPECT_EQ(decodeError(nested(100)), "");
    EXPECT_NE(decodeError(nested(300)).find("nested deeper than 256"), std::string::npos);
    EXPECT_NE(decodeError(nested(20000)).find("nested deeper"), std::string::npos);
}

TEST(KeyedArchiveHostile, SharingThatExpandsExponentiallyIsRefused) {
    // Each array holds the next one twice: harmless as a graph, 2^60 values as a tree.
    plist::Array objects{plist::Node("$null"), classEntry("NSArray", {"NSArray", "NSObject"})};
    // Array i + 2 lists array i + 3 twice, so the decoded tree doubles at each level although the
    // table holds only 62 entries.
    const int levels = 60;
    for (int i = 0; i < levels; ++i) {
        const std::uint64_t next = std::uint64_t(i) + 3;
        objects.push_back(arrayObject(
            i + 1 < levels ? std::vector<std::uint64_t>{next, next} : std::vector<std::uint64_t>{}, 1));
    }
    // Sixty levels are within the nesting limit, so the refusal must come from the value count
    // instead.
    EXPECT_NE(decodeError(handMade(objects, uid(2))).find("value limit"), std::string::npos);
}

TEST(KeyedArchiveHostile, SizeLimits) {
    // Fifty arrays of 1000 bytes give 50000 payload bytes and 51 values (the array plus 50 data
    // objects). Each tightened limit below is exceeded on its own, while the defaults accept the
    // archive.
    const Bytes big = archivedDataWithRootObject(Value(Array(50, Value(Bytes(1000, 7)))));
    Limits limits;
    limits.maxPayloadBytes = 10000;
    EXPECT_NE(decodeError(big, limits).find("size limit"), std::string::npos);
    // Limits are reset before each check, so only one limit is tightened at a time.
    limits = {};
    limits.maxInputBytes = 1000;
    EXPECT_NE(decodeError(big, limits).find("larger than the limit"), std::string::npos);
    limits = {};
    limits.maxValues = 20;
    EXPECT_NE(decodeError(big, limits).find("value limit"), std::string::npos);
    EXPECT_EQ(decodeError(big), "");
}

// Every truncated prefix of a valid archive, and 3000 copies with one to three random bytes
// overwritten, are decoded. The results are discarded; the test only requires that each call
// returns.
TEST(KeyedArchiveHostile, CorruptedArchivesNeverCrash) {
    const Value state(Dictionary{
        {"layers", Value(Array{Value(layer("A", "Text", true, 10))})},
        {"font", Value(Font{"Helvetica", 17})},
        {"shadow", Value(Shadow{.offset = Size{1, 1}, .blurRadius = 2, .color = Color::rgb(0, 0, 0, 0.5)})},
        {"colour", Value(Color::grey(0.2))}});
    const Bytes good = archivedDataWithRootObject(state);
    for (std::size_t n = 0; n < good.size(); ++n)
        (void)unarchiveObjectWithData(std::span<const std::uint8_t>(good.data(), n));
    // The fixed seed makes the corrupted inputs the same on every run.
    std::mt19937 random(99);
    for (int round = 0; round < 3000; ++round) {
        Bytes bent = good;
        const int flips = 1 + static_cast<int>(random() % 3);
        for (int f = 0; f < flips; ++f)
            bent[random() % bent.size()] = static_cast<std::uint8_t>(random());
        (void)unarchiveObjectWithData(bent);
    }
}

TEST(KeyedArchiveHostile, BadPropertyListCorpusIsRefused) {
    // Every file in the bad binary property list corpus must produce a non-empty error message.
    for (const auto& path : corpusFiles("bplist-bad")) {
        auto bytes = readFile(path);
        ASSERT_TRUE(bytes);
        EXPECT_NE(decodeError(*bytes), "") << path.filename();
    }
}
