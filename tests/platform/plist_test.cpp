/*
 * Tests reading and writing property lists through plist::read, which returns either a Node or an
 * Error, and plist::writeBinary. Unusual but valid binary files from a corpus must decode to known
 * values, and malformed corpus files must be refused with a message naming the fault.
 * BinaryPlistBuilder makes hostile inputs by hand: cycles, exponential sharing, deep nesting,
 * lengths past the end of the file. Truncated and bit-flipped output of writeBinary must never
 * crash the reader. Written values must read back equal, and the XML form must handle references,
 * depth and the numeric locale.
 */
#include "platform/archive/plist.h"

#include "archive_test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <random>

using namespace plakio;
using plakio::testing::BinaryPlistBuilder;
using plakio::testing::corpusFile;
using plakio::testing::corpusFiles;

namespace {

// Unwraps a successful read. On an Error it records a non-fatal failure with the message and
// returns a default Node, so the test goes on and any comparison against it fails visibly.
plist::Node readOk(const Bytes& bytes) {
    auto r = plist::read(bytes);
    if (auto e = std::get_if<plist::Error>(&r)) {
        ADD_FAILURE() << e->message;
        return {};
    }
    return std::get<plist::Node>(r);
}

// Returns the error message, or an empty string when the read succeeds. Tests can then compare
// with "" to demand success, or search for a substring to demand a particular refusal.
std::string errorOf(const Bytes& bytes, const plist::Limits& limits = {}) {
    auto r = plist::read(bytes, limits);
    auto e = std::get_if<plist::Error>(&r);
    return e ? e->message : std::string();
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Unusual but valid files decode to what they hold.

TEST(PlistEdgeCorpus, EveryFileDecodes) {
    // Each file in the directory must decode; a failure names the file and the reader's message.
    for (const auto& path : corpusFiles("bplist-edge")) {
        auto bytes = readFile(path);
        ASSERT_TRUE(bytes);
        auto r = plist::read(*bytes);
        auto e = std::get_if<plist::Error>(&r);
        EXPECT_FALSE(e) << path.filename() << ": " << (e ? e->message : "");
    }
}

TEST(PlistEdgeCorpus, OffsetAndReferenceSizesFromOneToEightBytes) {
    const plist::Node expected(plist::Dict{{"A", plist::Node("B")}});
    // n is the byte width in the file name, singular only for one ("off1byte.bplist",
    // "off2bytes.bplist"). Both the offset-width and the reference-width files must give the same
    // one-entry dictionary.
    for (int n = 1; n <= 8; ++n) {
        const std::string suffix = n == 1 ? "byte.bplist" : "bytes.bplist";
        EXPECT_EQ(readOk(corpusFile("bplist-edge/libplist/off" + std::to_string(n) + suffix)), expected) << n;
        EXPECT_EQ(readOk(corpusFile("bplist-edge/libplist/dictref" + std::to_string(n) + suffix)), expected)
            << n;
    }
}

TEST(PlistEdgeCorpus, ScalarsKeepTheirValues) {
    EXPECT_EQ(*readOk(corpusFile("bplist-edge/libplist/signed.bplist")).asInteger(), -1);
    EXPECT_EQ(*readOk(corpusFile("bplist-edge/bpylist2/negative1.bplist")).asInteger(), -1);
    EXPECT_EQ(*readOk(corpusFile("bplist-edge/bpylist2/int64_max.bplist")).asInteger(), INT64_MAX);
    // The expected value is -INT64_MAX, one above INT64_MIN.
    EXPECT_EQ(*readOk(corpusFile("bplist-edge/bpylist2/negative_int_max.bplist")).asInteger(), -INT64_MAX);
    // A 128-bit unsigned integer keeps its low 64 bits.
    EXPECT_EQ(
        static_cast<std::uint64_t>(*readOk(corpusFile("bplist-edge/libplist/unsigned.bplist")).asInteger()),
        UINT64_MAX);
    // A 32-bit float widened to double is not exactly 3.141592, so it is compared with a
    // tolerance.
    EXPECT_NEAR(*readOk(corpusFile("bplist-edge/bpylist2/float32.bplist")).asReal(), 3.141592, 1e-6);
    EXPECT_DOUBLE_EQ(*readOk(corpusFile("bplist-edge/bpylist2/float64.bplist")).asReal(), 2.71828182845904);
    EXPECT_EQ(readOk(corpusFile("bplist-edge/bpylist2/date_past.bplist")).asDate()->secondsSince2001, -100);
    EXPECT_EQ(readOk(corpusFile("bplist-edge/libplist/uid.bplist")).asUid()->value, 7u);
}

TEST(PlistEdgeCorpus, StringsAndContainers) {
    EXPECT_EQ(*readOk(corpusFile("bplist-edge/bpylist2/utf16_string_short.bplist")).asString(), "\u2603");
    const std::string snowmen =
        *readOk(corpusFile("bplist-edge/bpylist2/utf16_string_long.bplist")).asString();
    // rfind with start position 0 can only match at 0, so this checks that the long string begins
    // with these three characters.
    EXPECT_EQ(snowmen.rfind("\u2603\u2764\u2713", 0), 0u);
    EXPECT_EQ(*readOk(corpusFile("bplist-edge/bpylist2/ascii_string_long.bplist")).asString(),
              "a relatively long string with ascii characters in it");
    auto longArray = readOk(corpusFile("bplist-edge/bpylist2/array_long.bplist"));
    ASSERT_TRUE(longArray.asArray());
    EXPECT_EQ(longArray.asArray()->size(), 37u);
    EXPECT_EQ(*longArray.asArray()->at(15).asString(), "four");
    EXPECT_EQ(readOk(corpusFile("bplist-edge/bpylist2/dict_big.bplist")).asDict()->size(), 36u);
    auto data = readOk(corpusFile("bplist-edge/libplist/data.bplist"));
    ASSERT_TRUE(data.find("Some Data"));
    EXPECT_GT(data.find("Some Data")->asData()->size(), 3000u);
    // Shared references expand into separate, equal subtrees.
    auto order = readOk(corpusFile("bplist-edge/libplist/order.bplist"));
    // Entries 0 and 2 share one object in the file and must read as equal copies.
    const auto& foo = *order.find("foo")->asArray();
    ASSERT_EQ(foo.size(), 4u);
    EXPECT_EQ(foo[0], foo[2]);
    EXPECT_EQ(*foo[1].find("test")->asString(), "foo");
}

// ---------------------------------------------------------------------------------------------------
// Malformed files are refused with a message, never a crash.

TEST(PlistBadCorpus, EveryFileIsRefused) {
    // ASSERT stops at the first accepted file, and every refusal must carry a non-empty message.
    for (const auto& path : corpusFiles("bplist-bad")) {
        auto bytes = readFile(path);
        ASSERT_TRUE(bytes);
        auto r = plist::read(*bytes);
        auto e = std::get_if<plist::Error>(&r);
        ASSERT_TRUE(e) << path.filename() << " was accepted";
        EXPECT_FALSE(e->message.empty());
    }
}

TEST(PlistBadCorpus, RefusalsNameTheFault) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"cpython/00_too_short_data.bplist", "too short"},
        {"cpython/04_too_large_top_object.bplist", "top object"},
        {"cpython/11_offset_size_0.bplist", "offset size"},
        {"cpython/12_ref_size_0.bplist", "reference size"},
        {"cpython/19_too_large_reference_index.bplist", "reference out of range"},
        {"cpython/29_invalid_ASCII.bplist", "non-ASCII"},
        {"cpython/34_invalid_UTF_16.bplist", "UTF-16"},
        {"cpython/35_non_hashable_key.bplist", "key is not a string"},
        {"cpython/38_invalid_datetime_Infinity.bplist", "date"},
        {"libplist/recursion.bplist", "cycle"},
        {"libplist/crash-39f1347115f8fe9ac25cdc9332e3fc5cd32c7f7b", "key is not a string"},
    };
    // The message only has to contain the expected words. The file is read a second time so that a
    // failure shows the whole message.
    for (const auto& c : cases)
        EXPECT_NE(errorOf(corpusFile(std::string("bplist-bad/") + c.file)).find(c.message), std::string::npos)
            << c.file << ": " << errorOf(corpusFile(std::string("bplist-bad/") + c.file));
}

TEST(PlistHostile, SharedReferencesThatExpandExponentiallyAreRefused) {
    // Each array holds the next one twice: 48 objects, 2^47 nodes once expanded.
    BinaryPlistBuilder b;
    const int levels = 48;
    // Object i refers to object i + 1 twice, so objects 1 to 47 are referenced. The last object,
    // number 47, is an empty array that ends the chain.
    for (int i = 0; i < levels - 1; ++i)
        b.add(b.array({std::uint64_t(i + 1), std::uint64_t(i + 1)}));
    b.add(b.array({}));
    EXPECT_NE(errorOf(b.build()).find("node limit"), std::string::npos);
}

TEST(PlistHostile, SharedDataThatExpandsBeyondTheSizeLimitIsRefused) {
    BinaryPlistBuilder b;
    // One 64 KiB blob referenced 2000 times expands to 2000 × 65536 = 131,072,000 bytes. That is
    // far past the 16 MiB limit set below, although the file itself stays small.
    Bytes blob = BinaryPlistBuilder::header(0x40, 64 * 1024);
    blob.resize(blob.size() + 64 * 1024, 0xAB);
    const auto data = b.add(blob);
    std::vector<std::uint64_t> refs(2000, data);
    b.add(b.array(refs));
    plist::Limits limits;
    limits.maxPayloadBytes = 16u << 20;
    EXPECT_NE(errorOf(b.build(1), limits).find("size limit"), std::string::npos);
}

TEST(PlistHostile, NestingIsBounded) {
    auto nested = [](int depth) {
        BinaryPlistBuilder b(4);
        for (int i = 0; i < depth - 1; ++i)
            b.add(b.array({std::uint64_t(i + 1)}));
        b.add(b.array({}));
        return b.build();
    };
    // Depth 200 is accepted and 300 refused, so the limit lies between them.
    EXPECT_EQ(errorOf(nested(200)), "");
    EXPECT_NE(errorOf(nested(300)).find("nested too deeply"), std::string::npos);
    // Deep enough to overflow the stack of a recursive reader.
    EXPECT_NE(errorOf(nested(200000)).find("nested too deeply"), std::string::npos);
}

TEST(PlistHostile, StructuralFaultsAreRefused) {
    struct Case {
        const char* name;
        std::function<Bytes()> make;
        const char* message;
    };
    // Each case builds its own bytes and names a substring its refusal message must contain.
    const std::vector<Case> cases = {
        {"array referring to itself",
         [] {
             BinaryPlistBuilder b;
             // Object 0 refers to object 1 and object 1 back to object 0, so expanding them would
             // never end.
             b.add(b.array({1}));
             b.add(b.array({0}));
             return b.build();
         },
         "cycle"},
        {"reference past the last object",
         [] {
             BinaryPlistBuilder b;
             // The only object refers to index 5, and no such object exists.
             b.add(b.array({5}));
             return b.build();
         },
         "out of range"},
        {"array longer than the file",
         [] {
             BinaryPlistBuilder b;
             b.add(BinaryPlistBuilder::header(0xA0, 1000000));
             return b.build();
         },
         "runs past"},
        {"string longer than the file",
         [] {
             BinaryPlistBuilder b;
             Bytes s = BinaryPlistBuilder::header(0x50, 0xFFFFFFFFFFull);
             s.push_back('a');
             b.add(s);
             return b.build();
         },
         "runs past"},
        {"unknown marker",
         [] {
             BinaryPlistBuilder b;
             b.add({0x70});
             return b.build();
         },
         "unsupported marker"},
        {"set",
         [] {
             BinaryPlistBuilder b;
             b.add({0xC0});
             return b.build();
         },
         "unsupported marker"},
        {"dictionary keyed by an integer",
         [] {
             BinaryPlistBuilder b;
             b.add(b.dict({{1, 1}}));
             b.add(BinaryPlistBuilder::integer(3));
             return b.build();
         },
         "key is not a string"},
        {"three-byte reference",
         [] {
             BinaryPlistBuilder b;
             b.add({0x82, 0, 0, 1});
             return b.build();
         },
         "malformed reference"},
        {"no header",
         [] {
             BinaryPlistBuilder b;
             b.add(BinaryPlistBuilder::integer(1));
             Bytes out = b.build();
             // The first byte is overwritten, so the header no longer matches while the rest stays
             // well formed.
             out[0] = 'x';
             return out;
         },
         "not a property list"},
        {"empty input", [] { return Bytes{}; }, "not a property list"},
    };
    for (const auto& c : cases) {
        const std::string message = errorOf(c.make());
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": \"" << message << "\"";
    }
}

TEST(PlistHostile, TruncationsAndBitFlipsNeverCrash) {
    plist::Dict dict;
    dict.emplace_back("name", plist::Node("caf\u00e9"));
    dict.emplace_back(
        "list", plist::Node(plist::Array{plist::Node(1), plist::Node(2.5), plist::Node(plist::Uid{3})}));
    dict.emplace_back("blob", plist::Node(Bytes{1, 2, 3}));
    const Bytes good = plist::writeBinary(plist::Node(dict));
    ASSERT_FALSE(good.empty());
    // Every strict prefix of a valid file is read and the result ignored: the test only requires
    // that the reader returns.
    for (std::size_t n = 0; n < good.size(); ++n) {
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        (void)plist::read(cut);
    }
    // The fixed seed makes the 4000 rounds repeatable. Each round flips between one and four
    // single bits at random positions of a fresh copy.
    std::mt19937 random(1234);
    for (int round = 0; round < 4000; ++round) {
        Bytes bent = good;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int f = 0; f < flips; ++f)
            bent[random() % bent.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        (void)plist::read(bent);
    }
}

// ---------------------------------------------------------------------------------------------------
// Writing and the XML form.

TEST(PlistWrite, EveryKindRoundTrips) {
    const std::vector<plist::Node> nodes = {
        plist::Node(true),
        plist::Node(false),
        plist::Node(0),
        plist::Node(std::int64_t{-5}),
        plist::Node(INT64_MIN),
        plist::Node(INT64_MAX),
        plist::Node(0.1),
        plist::Node(-1e300),
        plist::Node(""),
        plist::Node("plain"),
        plist::Node("\u00e9t\u00e9 \u2603 \U0001F600"),
        plist::Node(Bytes{}),
        plist::Node(Bytes{0, 255, 7}),
        plist::Node(plist::Date{-100.5}),
        plist::Node(plist::Uid{0}),
        plist::Node(plist::Uid{70000}),
        plist::Node(plist::Array{}),
        plist::Node(plist::Dict{}),
        plist::Node(plist::Dict{{"z", plist::Node(1)}, {"a", plist::Node(plist::Array{plist::Node("x")})}}),
    };
    for (const auto& node : nodes) {
        const Bytes bytes = plist::writeBinary(node);
        // checkBinary returns nullopt for output it finds well formed, and the reader must then
        // give back the node that was written.
        EXPECT_EQ(plist::checkBinary(bytes), std::nullopt);
        EXPECT_EQ(readOk(bytes), node);
    }
}

TEST(PlistWrite, InvalidUtf8IsReplacedAndNulEndsAString) {
    // The literal is split so that "b" is not taken into the \xFF escape. The invalid byte must
    // read back as U+FFFD between "a" and "b".
    EXPECT_EQ(*readOk(plist::writeBinary(plist::Node(std::string("a\xFF"
                                                                 "b"))))
                   .asString(),
              "a\uFFFDb");
    // The length argument keeps the embedded NUL in the string; after writing and reading, only
    // the part before it remains.
    EXPECT_EQ(*readOk(plist::writeBinary(plist::Node(std::string("ab\0cd", 5)))).asString(), "ab");
}

TEST(PlistXml, ReferencesInTheXmlFormBecomeUids) {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>r</key><dict><key>CF$UID</key><integer>3</integer></dict>
<key>d</key><dict><key>CF$UID</key><integer>3</integer><key>x</key><true/></dict></dict></plist>)";
    // A dict holding only the CF$UID integer reads as a Uid, while "d", which has an extra key
    // beside it, stays a dict.
    auto node = readOk(Bytes(xml.begin(), xml.end()));
    EXPECT_EQ(node.find("r")->asUid()->value, 3u);
    EXPECT_TRUE(node.find("d")->asDict());
}

TEST(PlistXml, NestingIsBounded) {
    auto nested = [](int depth) {
        std::string s = "<plist version=\"1.0\">";
        // Opens depth arrays and then closes them all, so nesting is the only thing that varies.
        for (int i = 0; i < depth; ++i)
            s += "<array>";
        for (int i = 0; i < depth; ++i)
            s += "</array>";
        s += "</plist>";
        return Bytes(s.begin(), s.end());
    };
    // Depth 100 must be accepted. Depth 100000 must be refused with a message, not by exhausting
    // the stack.
    EXPECT_EQ(errorOf(nested(100)), "");
    EXPECT_NE(errorOf(nested(100000)).find("nested too deeply"), std::string::npos);
}

TEST(PlistXml, RealsReadTheSameUnderALocaleWithADecimalComma) {
    // The current name is copied into a string because the pointer setlocale returns may be
    // overwritten by the next setlocale call.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool switched = false;
    // The first of these names the system accepts is used; which ones exist depends on the
    // installed locales.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE"})
        if (std::setlocale(LC_NUMERIC, name)) {
            switched = true;
            break;
        }
    if (!switched) GTEST_SKIP() << "no locale with a decimal comma is installed";
    const std::string xml = "<plist version=\"1.0\"><real>1.5</real></plist>";
    auto r = plist::read(Bytes(xml.begin(), xml.end()));
    // The locale is restored before any ASSERT can return from the test, so later tests never run
    // under the comma locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(std::holds_alternative<plist::Node>(r));
    // Under a decimal-comma locale, a reader using the locale's number parsing could stop at the
    // '.' and give 1, so this checks for exactly 1.5.
    EXPECT_EQ(*std::get<plist::Node>(r).asReal(), 1.5);
}
