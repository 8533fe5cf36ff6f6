// The JSON reader: every document reads as the library itself reads it (the plain scan and the library's
// own parser agree, kinds and bits); a key repeated within one object, a number beyond double range and
// nesting past the limit are errors that name their place; a repeated key can also be dropped in favour
// of the first.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace ks::json {
namespace {

// An object of n keys "k0", "k1", ... with the values 0, 1, ... (n > 16 reaches the hashed index).
std::string ManyKeys(int n, const std::string& extra = "") {
    // The first key gets no comma, and extra must bring its own: ManyKeys(2, ", \"k0\": 0") gives
    // {"k0": 0, "k1": 1, "k0": 0}.
    std::string text = "{";
    for (int i = 0; i < n; ++i)
        text += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
    return text + extra + "}";
}

TEST(JsonParseTest, FaultsAreNamedByTheirJsonPath) {
    struct Case {
        const char* name;
        std::string text;
        std::string where;
        std::string error;
    };
    // A path joins keys with dots and puts array indices, counted from 0, in brackets. Syntax and
    // nesting errors have an empty path. Byte positions count from 1: in {} {} the second opening
    // brace is byte 4.
    const Case cases[] = {
        {"a repeated key", R"({"type": "A", "fields": {}, "type": "B"})", "type",
         "expected each key once in an object, got \"type\" again"},
        {"a repeated key deep inside",
         R"({"children": [{"name": "a"}, {"name": "b", "components": [{"type": "X", "speed": 1, "speed": 2}]}]})",
         "children[1].components[0].speed", "expected each key once in an object, got \"speed\" again"},
        {"a repeated key among many", ManyKeys(100, ", \"k42\": 0"), "k42",
         "expected each key once in an object, got \"k42\" again"},
        {"a repeated key at the edge of the index", ManyKeys(16, ", \"k0\": 0"), "k0",
         "expected each key once in an object, got \"k0\" again"},
        {"a number beyond double range", R"({"a": [1, 2, 1e400]})", "a[2]",
         "expected a number within the range of a double (magnitude below 1.8e308), got 1e400"},
        {"a negative one in an object", R"({"a": {"b": -1e999}})", "a.b",
         "expected a number within the range of a double (magnitude below 1.8e308), got -1e999"},
        {"a syntax error", R"({"a": 1,, })", "", "expected valid JSON (syntax error at byte 9)"},
        {"nesting past the limit", std::string(129, '[') + std::string(129, ']'), "",
         "expected JSON nested at most 128 levels deep"},
        {"trailing text", R"({} {})", "", "expected valid JSON (syntax error at byte 4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start with marker values: a failed Parse must leave out as it was, yet must
        // overwrite where, even if only with an empty path.
        Json out = "untouched";
        std::string error, where = "before";
        EXPECT_FALSE(Parse(c.text, out, error, &where));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(where, c.where);
        EXPECT_EQ(out, Json("untouched"));
    }
}

// The value with each node's kind (unsigned, signed and double numbers apart) and each double's bits.
std::string Typed(const Json& value) {
    // The kind goes first because comparing values alone can treat an integer and a double of
    // equal value as the same.
    std::string out = std::to_string(static_cast<int>(value.type())) + ":";
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Bits tell apart doubles that compare equal, such as 0.0 and -0.0; memcpy reads them
        // without breaking the aliasing rules.
        uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        return out + std::to_string(bits);
    }
    if (!value.is_structured()) return out + value.dump();
    // Containers recurse, with each child followed by a comma. Keys are quoted so that punctuation
    // inside a key cannot pass for structure.
    out += value.is_object() ? "{" : "[";
    for (auto it = value.begin(); it != value.end(); ++it)
        out += (value.is_object() ? Quote(it.key()) + "=" : "") + Typed(*it) + ",";
    return out + (value.is_object() ? "}" : "]");
}

TEST(JsonParseTest, EveryDocumentReadsAsTheLibraryReadsIt) {
    // The integers step across the 64-bit limits: 18446744073709551615 is the largest unsigned
    // value and -9223372036854775808 the smallest signed one, and the number after each no longer
    // fits. The doubles run from the smallest subnormal, 4.9e-324, to the largest finite value.
    const std::string cases[] = {
        "0",
        "-0",
        "7",
        "-7",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775808",
        "-9223372036854775809",
        "123456789012345678901234567890",
        "0.1",
        "2.5",
        "-1.5e-3",
        "1e5",
        "1E+5",
        "1e-5",
        "4.9e-324",
        "1e-320",
        "2.2250738585072014e-308",
        "1.7976931348623157e308",
        "0.30000000000000004",
        R"("plain")",
        R"("\" \\ \/ \b \f \n \r \t")",
        R"("\u00e9 \ud83d\ude00")",
        "\"caf\xc3\xa9\"",
        "\"\x7f\"",
        "\xef\xbb\xbf{\"bom\": 1}",
        " \t\r\n[ 1 ,\n2 ] \n",
        "[]",
        "{}",
        "[ ]",
        "{ }",
        R"({"a": [true, false, null, {"b": [[], {}]}], "c": {"d": "e"}})",
        ManyKeys(63),
        ManyKeys(64),
        ManyKeys(65),
        std::string(127, '[') + std::string(127, ']'),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        Json out;
        std::string error;
        // An ASSERT leaves the whole test, so the documents after a failing one are not tried.
        ASSERT_TRUE(Parse(text, out, error)) << error;
        EXPECT_EQ(Typed(out), Typed(Json::parse(text)));
    }
    // Most of these break the grammar, such as a leading zero, a missing digit after the point or
    // a raw tab in a string. The last one is well formed and is refused only for its repeated key.
    const std::string faults[] = {"01",         "1.",           "-",      ".5",  "1e",
                                  "[1,]",       R"({"a": 1,})", "\"\t\"", "1 2", "tru",
                                  R"({"a" 1})", R"("\x")",      "",       "[",   R"({"a": 1, "a": 2})"};
    for (const std::string& text : faults) {
        SCOPED_TRACE(text);
        Json out = "untouched";
        std::string error;
        EXPECT_FALSE(Parse(text, out, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out, "untouched");
    }
}

TEST(JsonParseTest, SoundDocumentsReadAsWrittenInFileOrder) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Keys must be unique within one object only, so siblings and nested objects may reuse "a".
    // The 128 nested arrays are the deepest that pass; the fault cases above show 129 failing.
    const Case cases[] = {
        {"scalars of every kind",
         R"({"b": true, "n": null, "i": -3, "u": 18446744073709551615, "f": 2.5, "s": "x"})"},
        {"the same key in sibling objects", R"([{"a": 1}, {"a": 2}, {"a": {"a": 3}}])"},
        {"many keys", ManyKeys(1000)},
        {"nesting at the limit", std::string(128, '[') + std::string(128, ']')},
        {"a scalar alone", "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json out;
        std::string error;
        ASSERT_TRUE(Parse(c.text, out, error)) << error;
        // dump writes members in stored order, so equal text covers the order as well as the
        // values.
        EXPECT_EQ(out.dump(), Json::parse(c.text).dump()) << "same values, same key order";
    }
    Json many;
    std::string error;
    ASSERT_TRUE(Parse(ManyKeys(1000), many, error));
    EXPECT_EQ(many.begin().key(), "k0");
    EXPECT_EQ(many["k999"], 999) << "lookups work on the built object";
}

TEST(JsonParseTest, KeepingFirstDropsEachLaterRepeatAndNamesIt) {
    // The first "ints" keeps A as 1 and B as 2. Its two later A members are dropped and each is
    // named, then the second "ints" is dropped. The A inside the dropped object belongs to another
    // object and is not reported.
    const std::string text =
        R"({"ints": {"A": 1, "B": 2, "A": {"deep": [1, {"A": 9}]}, "A": 3}, "floats": {}, "ints": 7})";
    Json out;
    std::string error;
    std::vector<std::string> repeated;
    ASSERT_TRUE(ParseKeepingFirst(text, out, error, repeated)) << error;
    EXPECT_EQ(out.dump(), R"({"ints":{"A":1,"B":2},"floats":{}})");
    EXPECT_EQ(repeated, (std::vector<std::string>{"ints.A", "ints.A", "ints"}));

    // The limit counts the nesting of a dropped value too.
    const std::string deep = "{\"a\": 1, \"a\": " + std::string(200, '[') + std::string(200, ']') + "}";
    repeated.clear();
    // The object adds one level to the 200 arrays, so the value is far past 128 although it would
    // have been dropped.
    EXPECT_FALSE(ParseKeepingFirst(deep, out, error, repeated));
    EXPECT_EQ(error, "expected JSON nested at most 128 levels deep");
}

}  // namespace
}  // namespace ks::json
