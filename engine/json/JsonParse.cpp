// Parsing: the library's event (SAX) parser drives a tree builder of our own, so that depth, repeated keys
// and numbers out of range are caught in the one linear pass, with the JSON path of the fault.
// Most asset text is plain (ASCII, short objects, simple escapes): a direct scan reads it and builds the
// same tree, and anything else (a fault, a \u escape, a byte above 127, a repeated key, an object of many
// keys, great depth, a number beyond 64 bits or a double) goes to the library's parser from the start. Known
// limit: an object of more than kIndexFrom keys costs one hash index (reused for later objects at the same
// depth); smaller ones are searched linearly, which is faster for the usual 2 to 10 keys.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>

#include "engine/json/Json.h"

namespace ks::json {
namespace {

constexpr size_t kIndexFrom = 16;
// The plain scan checks repeated keys linearly, so it leaves larger objects to the library's parser.
constexpr size_t kPlainKeys = 64;

// Positions in an object's entry list, hashed and compared by their keys; a key not yet in the list
// is looked up as a string_view.
struct KeyIndex {
    const Json::object_t* entries = nullptr;

    struct Hash {
        using is_transparent = void;
        const KeyIndex* index;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
        size_t operator()(size_t at) const {
            return (*this)(
                std::string_view((index->entries->begin() + static_cast<std::ptrdiff_t>(at))->first));
        }
    };
    struct Equal {
        using is_transparent = void;
        const KeyIndex* index;
        std::string_view Key(size_t at) const {
            return (index->entries->begin() + static_cast<std::ptrdiff_t>(at))->first;
        }
        bool operator()(size_t a, size_t b) const { return Key(a) == Key(b); }
        bool operator()(std::string_view a, size_t b) const { return a == Key(b); }
        bool operator()(size_t a, std::string_view b) const { return Key(a) == b; }
    };

    std::unordered_set<size_t, Hash, Equal> positions{16, Hash{this}, Equal{this}};
};

class TreeBuilder {
public:
    TreeBuilder(Json& root, std::vector<std::string>* repeated) : root_(root), repeated_(repeated) {}

    bool null() { return Value(nullptr); }
    bool boolean(bool value) { return Value(value); }
    bool number_integer(Json::number_integer_t value) { return Value(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Value(value); }
    bool number_float(Json::number_float_t value, const std::string&) { return Value(value); }
    bool string(std::string& value) { return Value(std::move(value)); }
    bool binary(Json::binary_t& value) { return Value(std::move(value)); }
    bool start_object(size_t) { return Open(Json::value_t::object); }
    bool start_array(size_t) { return Open(Json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(std::string& key) {
        if (skipDepth_ > 0) return true;
        Level& level = levels_.back();
        auto& entries = level.value->get_ref<Json::object_t&>();
        if (Repeated(level, entries, key)) {
            const std::string path = PathTo(key);
            if (!repeated_)
                return Fail("expected each key once in an object, got " + Quote(key) + " again", path);
            repeated_->push_back(path);
            skipNext_ = true;
            return true;
        }
        entries.emplace_back(std::move(key), nullptr);
        if (level.index) level.index->positions.insert(entries.size() - 1);
        pending_ = &entries.back().second;
        return true;
    }

    bool parse_error(size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        constexpr int kNumberOverflow = 406;
        if (e.id == kNumberOverflow)
            return Fail(
                "expected a number within the range of a double (magnitude below 1.8e308), got " + token,
                PathTo(std::nullopt));
        return Fail("expected valid JSON (syntax error at byte " + std::to_string(position) + ")", "");
    }

    const std::string& Error() const { return error_; }
    const std::string& Where() const { return where_; }

private:
    struct Level {
        Json* value;
        KeyIndex* index;  // set once the object has kIndexFrom keys
    };

    bool Fail(std::string error, std::string where) {
        if (error_.empty()) {
            error_ = std::move(error);
            where_ = std::move(where);
        }
        return false;
    }

    // Where the next value goes, or null while a repeated key's value is being left out.
    Json* Slot() {
        if (levels_.empty()) return &root_;
        Json& top = *levels_.back().value;
        if (top.is_array()) {
            auto& elements = top.get_ref<Json::array_t&>();
            elements.emplace_back(nullptr);
            return &elements.back();
        }
        return pending_;
    }

    template <class V>
    bool Value(V&& value) {
        if (skipDepth_ > 0) return true;
        if (skipNext_) {
            skipNext_ = false;
            return true;
        }
        *Slot() = Json(std::forward<V>(value));
        return true;
    }

    bool Open(Json::value_t kind) {
        if (levels_.size() + skipDepth_ >= static_cast<size_t>(kMaxDepth))
            return Fail("expected JSON nested at most " + std::to_string(kMaxDepth) + " levels deep", "");
        if (skipDepth_ > 0 || skipNext_) {
            skipNext_ = false;
            ++skipDepth_;
            return true;
        }
        Json* slot = Slot();
        *slot = Json(kind);
        levels_.push_back({slot, nullptr});
        return true;
    }

    bool Close() {
        if (skipDepth_ > 0) {
            --skipDepth_;
            return true;
        }
        levels_.pop_back();
        return true;
    }

    bool Repeated(Level& level, const Json::object_t& entries, std::string_view key) {
        if (!level.index) {
            if (entries.size() < kIndexFrom) {
                for (const auto& entry : entries)
                    if (entry.first == key) return true;
                return false;
            }
            const size_t depth = levels_.size() - 1;
            if (indexes_.size() <= depth) indexes_.resize(depth + 1);
            if (!indexes_[depth]) indexes_[depth] = std::make_unique<KeyIndex>();
            level.index = indexes_[depth].get();
            level.index->entries = &entries;
            level.index->positions.clear();
            for (size_t i = 0; i < entries.size(); ++i) level.index->positions.insert(i);
        }
        return level.index->positions.find(key) != level.index->positions.end();
    }

    // The JSON path of the value being read ("a.b[2]"), ending in `key` when given.
    std::string PathTo(std::optional<std::string_view> key) const {
        std::string path;
        auto addKey = [&](std::string_view k) {
            if (!path.empty()) path += '.';
            path += k;
        };
        for (size_t i = 0; i < levels_.size(); ++i) {
            const Json& container = *levels_[i].value;
            const bool last = i + 1 == levels_.size();
            if (container.is_array()) {
                // An open child is the last element; the value being read comes after the last one.
                const size_t n = container.size();
                const size_t at = last ? n : n - 1;
                path += '[';
                path += std::to_string(at);
                path += ']';
            } else if (!last || !key) {
                const auto& entries = container.get_ref<const Json::object_t&>();
                if (!entries.empty()) addKey(entries.back().first);
            }
        }
        if (key) addKey(*key);
        return path;
    }

    Json& root_;
    std::vector<std::string>* repeated_;
    std::vector<Level> levels_;
    std::vector<std::unique_ptr<KeyIndex>> indexes_;  // by depth, reused
    Json* pending_ = nullptr;                         // the value of the key just read
    bool skipNext_ = false;                           // the next value belongs to a repeated key
    size_t skipDepth_ = 0;                            // open containers inside a value being left out
    std::string error_;
    std::string where_;
};

// The direct scan of plain text (see the top of the file). Each Value call leaves pos_ past the value;
// false means "not plain here", never a verdict on the text.
class PlainReader {
public:
    explicit PlainReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool Read(Json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Literal(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    bool Value(Json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return Object(out, depth);
            case '[':
                return Array(out, depth);
            case '"': {
                std::string text;
                if (!String(text)) return false;
                out = Json(std::move(text));
                return true;
            }
            case 't':
                if (!Literal("true")) return false;
                out = Json(true);
                return true;
            case 'f':
                if (!Literal("false")) return false;
                out = Json(false);
                return true;
            case 'n':
                if (!Literal("null")) return false;
                out = Json(nullptr);
                return true;
            default:
                return Number(out);
        }
    }

    bool Object(Json& out, int depth) {
        if (depth + 1 >= kMaxDepth) return false;
        ++p_;
        out = Json(Json::value_t::object);
        auto& entries = out.get_ref<Json::object_t&>();
        SkipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        std::string key;
        while (true) {
            if (p_ == end_ || *p_ != '"' || !String(key)) return false;
            if (entries.size() >= kPlainKeys) return false;
            for (const auto& entry : entries)
                if (entry.first == key) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            entries.emplace_back(std::move(key), nullptr);
            if (!Value(entries.back().second, depth + 1)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            SkipSpace();
        }
    }

    bool Array(Json& out, int depth) {
        if (depth + 1 >= kMaxDepth) return false;
        ++p_;
        out = Json(Json::value_t::array);
        auto& elements = out.get_ref<Json::array_t&>();
        SkipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        while (true) {
            elements.emplace_back(nullptr);
            if (!Value(elements.back(), depth + 1)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            SkipSpace();
        }
    }

    bool String(std::string& out) {
        out.clear();
        ++p_;
        while (true) {
            const char* run = p_;
            while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
                   static_cast<unsigned char>(*p_) < 0x80)
                ++p_;
            out.append(run, static_cast<size_t>(p_ - run));
            if (p_ == end_) return false;
            if (*p_ == '"') {
                ++p_;
                return true;
            }
            if (*p_ != '\\' || ++p_ == end_) return false;
            switch (*p_++) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                default:
                    return false;
            }
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // JSON's grammar; a whole number as the library stores it (unsigned, or signed when negative),
    // any other as the correctly rounded double.
    bool Number(Json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !Digit(*p_)) return false;
        uint64_t whole = 0;
        bool fits = true;
        if (*p_ == '0') {
            ++p_;
        } else {
            for (; p_ != end_ && Digit(*p_); ++p_) {
                const uint64_t digit = static_cast<uint64_t>(*p_ - '0');
                if (whole > (UINT64_MAX - digit) / 10) fits = false;
                whole = whole * 10 + digit;
            }
        }
        bool integral = true;
        if (p_ != end_ && *p_ == '.') {
            integral = false;
            if (++p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integral = false;
            if (++p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        if (integral) {
            if (!fits) return false;
            if (!negative) {
                out = Json(static_cast<Json::number_unsigned_t>(whole));
                return true;
            }
            constexpr uint64_t kMostNegative = uint64_t{1} << 63;
            if (whole > kMostNegative) return false;
            out = Json(whole == kMostNegative ? INT64_MIN : -static_cast<Json::number_integer_t>(whole));
            return true;
        }
        double value = 0.0;
        const auto [end, fault] = std::from_chars(start, p_, value);
        if (fault != std::errc() || end != p_ || !std::isfinite(value)) return false;
        out = Json(value);
        return true;
    }

    const char* p_;
    const char* end_;
};

bool ParseWith(std::string_view text, Json& out, std::string& error, std::vector<std::string>* repeated,
               std::string* where) {
    Json root;
    if (PlainReader(text).Read(root)) {
        out = std::move(root);
        if (where) where->clear();
        return true;
    }
    root = Json();
    TreeBuilder builder(root, repeated);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, true, false);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        error = builder.Error().empty() ? "expected valid JSON" : builder.Error();
        if (where) *where = builder.Where();
        return false;
    }
    out = std::move(root);
    if (where) where->clear();
    return true;
}

}  // namespace

bool Parse(std::string_view text, Json& out, std::string& error, std::string* where) {
    return ParseWith(text, out, error, nullptr, where);
}

bool ParseKeepingFirst(std::string_view text, Json& out, std::string& error,
                       std::vector<std::string>& repeated, std::string* where) {
    return ParseWith(text, out, error, &repeated, where);
}

}  // namespace ks::json
