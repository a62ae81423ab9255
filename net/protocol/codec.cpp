/*
 * Turns client and server messages into MessagePack and back. A message is an array holding its
 * operation number and then its fields, and the message's own visit() walks those fields for
 * counting, writing and reading alike, so the three agree on order and number. Writer checks
 * ranges and lengths while packing, and encoding discards the bytes if a check failed. Decoding
 * limits the size, unpacks, picks the message type by operation number and lets Reader check the
 * fields. In both directions the first fault is kept and makes the call return false.
 */
#include "net/protocol/codec.h"

#include <msgpack.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace ef::net {

namespace {

// Extension types of the values.
enum class Ext : std::int8_t { Vec2 = 1, Vec3 = 2, Quat = 3, Participant = 4 };

bool finite(float f) { return std::isfinite(f); }

// Writes the bits lowest byte first on any host: 1.0f is 0x3F800000 and becomes 00 00 80 3F.
void putFloat(char* out, float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

float getFloat(const char* in) {
    std::uint32_t u = 0;
    // The step through uint8_t matters where char is signed: 0x80 would otherwise widen to
    // 0xFFFFFF80 and set the bits of the higher bytes.
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(in[i])) << (8 * i);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// ---- counting ----

struct FieldCounter {
    // A visitor with the method names of Writer and Reader that ignores its arguments. A list or a
    // nested object counts as one field, since it takes one element of the array. A field method
    // added to Writer and Reader is needed here too.
    std::uint32_t count = 0;
    template <class... A> void integer(A&&...) { ++count; }
    template <class... A> void enumeration(A&&...) { ++count; }
    template <class... A> void flag(A&&...) { ++count; }
    template <class... A> void optionalFlag(A&&...) { ++count; }
    template <class... A> void text(A&&...) { ++count; }
    template <class... A> void optionalText(A&&...) { ++count; }
    template <class... A> void texts(A&&...) { ++count; }
    template <class... A> void vec3(A&&...) { ++count; }
    template <class... A> void quat(A&&...) { ++count; }
    template <class... A> void key(A&&...) { ++count; }
    template <class... A> void values(A&&...) { ++count; }
    template <class... A> void properties(A&&...) { ++count; }
    template <class... A> void object(A&&...) { ++count; }
    template <class... A> void objects(A&&...) { ++count; }
};

template <class T>
std::uint32_t fieldCount(const T& t) {
    FieldCounter c;
    // visit() is not const because Reader fills the fields through it; the counter touches none of
    // them, so dropping const changes nothing.
    const_cast<T&>(t).visit(c);
    return c.count;
}

// ---- writing ----

struct ByteSink {
    // Not owned; it must outlive the packer. write() is all that msgpack::packer needs of a
    // stream.
    Bytes* out;
    void write(const char* data, std::size_t size) {
        out->insert(out->end(), reinterpret_cast<const std::uint8_t*>(data),
                    reinterpret_cast<const std::uint8_t*>(data) + size);
    }
};

// Packs the fields that visit() hands it. A failed check does not stop the packing: the error is
// noted and the bytes go on, so whoever uses a Writer must ask failed() before using the output.
class Writer {
public:
    explicit Writer(Bytes& out) : sink_{&out}, pk_(sink_) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    void begin(std::uint32_t fields, std::int32_t op) {
        // One element more than the fields, for the operation: a message with 3 fields becomes an
        // array of 4.
        pk_.pack_array(fields + 1);
        pk_.pack(op);
    }

    template <class I>
    void integer(I& v, IntRange range) {
        // Widened first so that one comparison serves the different integer types. The packer then
        // chooses the shortest encoding, so 5 takes one byte whatever the type of the field.
        auto x = static_cast<std::int64_t>(v);
        if (x < range.min || x > range.max) fail("integer out of range");
        pk_.pack(x);
    }
    template <class E>
    void enumeration(E& e, std::int64_t max) {
        auto x = static_cast<std::int64_t>(e);
        // The reader applies the same bounds, 0 to max, so an enumerator above max is refused on
        // both sides.
        if (x < 0 || x > max) fail("enumeration out of range");
        pk_.pack(x);
    }
    void flag(bool& b) { pk_.pack(b); }
    // An unset value is sent as nil and not left out: the array must keep its length, as the
    // reader compares it with the field count.
    void optionalFlag(std::optional<bool>& b) {
        if (b) pk_.pack(*b);
        else pk_.pack_nil();
    }
    void text(std::string& s, std::size_t maxBytes) {
        if (s.size() > maxBytes) fail("text too long");
        pk_.pack(s);
    }
    void optionalText(std::optional<std::string>& s, std::size_t maxBytes) {
        if (s) text(*s, maxBytes);
        else pk_.pack_nil();
    }
    void texts(std::vector<std::string>& list, std::size_t max, std::size_t maxBytes) {
        if (list.size() > max) fail("list too long");
        pk_.pack_array(static_cast<std::uint32_t>(list.size()));
        for (auto& s : list) text(s, maxBytes);
    }
    // Always a MessagePack float 32 (0xCA), whole numbers included: the packer
    // would write 3.0f as an integer and 1e10f as one no receiver accepts.
    void real(float f) {
        if (!finite(f)) fail("float not finite");
        // Highest byte first, as MessagePack stores its own floats, unlike the bytes that
        // putFloat() makes for the extension types. 1.0f becomes CA 3F 80 00 00.
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        const char bytes[5] = {static_cast<char>(0xCA), static_cast<char>(u >> 24), static_cast<char>(u >> 16),
                               static_cast<char>(u >> 8), static_cast<char>(u)};
        sink_.write(bytes, sizeof bytes);
    }
    void vec3(Vec3& v) { floats(Ext::Vec3, {v.x, v.y, v.z}); }
    void quat(Quat& q) { floats(Ext::Quat, {q.x, q.y, q.z, q.w}); }
    void key(PublicKey& k) {
        // Packed as binary, not as text; the reader accepts this type only, with exactly the size
        // of a key.
        pk_.pack_bin(static_cast<std::uint32_t>(k.size()));
        pk_.pack_bin_body(reinterpret_cast<const char*>(k.data()), static_cast<std::uint32_t>(k.size()));
    }
    void value(const Value& v) {
        // The MessagePack type alone tells the receiver which alternative was sent, as no tag is
        // added. Integers and floats must therefore stay distinct, and the vectors need extension
        // types of their own.
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::monostate>) pk_.pack_nil();
                else if constexpr (std::is_same_v<T, bool>) pk_.pack(x);
                else if constexpr (std::is_same_v<T, std::int32_t>) pk_.pack(x);
                else if constexpr (std::is_same_v<T, float>) real(x);
                else if constexpr (std::is_same_v<T, std::string>) {
                    if (x.size() > kMaxTextBytes) fail("text too long");
                    pk_.pack(x);
                } else if constexpr (std::is_same_v<T, Vec2>) floats(Ext::Vec2, {x.x, x.y});
                else if constexpr (std::is_same_v<T, Vec3>) floats(Ext::Vec3, {x.x, x.y, x.z});
                else if constexpr (std::is_same_v<T, Quat>) floats(Ext::Quat, {x.x, x.y, x.z, x.w});
                else {
                    // The one alternative left is the participant reference. Its number goes out
                    // as 4 bytes, lowest first: 5 becomes 05 00 00 00.
                    if (x.number < 0 || x.number > kMaxParticipantNumber) fail("participant out of range");
                    char body[4];
                    std::uint32_t u = static_cast<std::uint32_t>(x.number);
                    for (int i = 0; i < 4; ++i) body[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
                    pk_.pack_ext(4, static_cast<std::int8_t>(Ext::Participant));
                    pk_.pack_ext_body(body, 4);
                }
            },
            v);
    }
    void values(std::vector<Value>& list, std::size_t max) {
        if (list.size() > max) fail("too many values");
        pk_.pack_array(static_cast<std::uint32_t>(list.size()));
        for (const auto& v : list) value(v);
    }
    void properties(Properties& props, std::size_t max) {
        if (props.size() > max) fail("too many properties");
        pk_.pack_map(static_cast<std::uint32_t>(props.size()));
        for (const auto& [key, v] : props) {
            if (key.size() > kMaxPropertyKeyBytes) fail("property key too long");
            pk_.pack(key);
            // Values are checked by the same rules as arguments; a key and its value take one map
            // entry together.
            value(v);
        }
    }
    template <class T>
    void object(T& t) {
        // A nested object carries no operation number, so its length is the bare field count,
        // without the extra element that begin() adds.
        pk_.pack_array(fieldCount(t));
        t.visit(*this);
    }
    template <class T>
    void objects(std::vector<T>& list, std::size_t max) {
        if (list.size() > max) fail("list too long");
        pk_.pack_array(static_cast<std::uint32_t>(list.size()));
        for (auto& t : list) object(t);
    }

private:
    void fail(const char* what) {
        // Later failures do not replace the first, which is the one reported.
        if (error_.empty()) error_ = what;
    }
    void floats(Ext type, std::initializer_list<float> fs) {
        // Room for four floats, the most passed here, by the quaternion. The body size follows
        // from the number of floats: 8, 12 or 16 bytes.
        char body[16];
        std::size_t n = 0;
        for (float f : fs) {
            if (!finite(f)) fail("float not finite");
            putFloat(body + 4 * n++, f);
        }
        pk_.pack_ext(static_cast<std::uint32_t>(4 * n), static_cast<std::int8_t>(type));
        pk_.pack_ext_body(body, static_cast<std::uint32_t>(4 * n));
    }

    ByteSink sink_;
    msgpack::packer<ByteSink> pk_;
    std::string error_;
};

template <class Variant>
bool encodeVariant(const Variant& message, Bytes& out, std::string* error) {
    // The output replaces what the buffer held. After a failure it is empty, so a half-checked
    // message cannot be sent by mistake.
    out.clear();
    Writer w(out);
    std::visit(
        [&](const auto& m) {
            // visit() takes the fields by non-const reference for Reader's sake; Writer only reads
            // them.
            auto& mm = const_cast<std::decay_t<decltype(m)>&>(m);
            w.begin(fieldCount(mm), std::decay_t<decltype(m)>::kOp);
            mm.visit(w);
        },
        message);
    if (w.failed()) {
        if (error) *error = w.error();
        out.clear();
        return false;
    }
    return true;
}

// ---- reading ----

struct ReadState {
    // Empty means no fault so far. One state is shared by the Readers of a message, nested ones
    // included, so a fault deep inside also stops the outer ones.
    std::string error;
    bool failed() const { return !error.empty(); }
    void fail(std::string what) {
        if (error.empty()) error = std::move(what);
    }
};

// Walks the elements of one MessagePack array; after the first fault every
// read yields a default value.
class Reader {
public:
    // The length must match exactly; a message with a field more or less is refused, not filled
    // with defaults. After a fault the Reader stays without items, and peek() returns null.
    Reader(ReadState& state, const msgpack::object& array, std::uint32_t expected) : state_(state) {
        if (array.type != msgpack::type::ARRAY) {
            state_.fail("expected an array");
            return;
        }
        if (array.via.array.size != expected) {
            state_.fail("wrong field count");
            return;
        }
        items_ = array.via.array.ptr;
        size_ = array.via.array.size;
    }

    // Passes over the operation number, which was read before the Reader was made.
    void skip() { ++pos_; }

    template <class I>
    void integer(I& out, IntRange range) {
        std::int64_t x = 0;
        // The field is written only after the range check, so the narrowing cast cannot lose bits
        // as long as the range fits the type.
        if (readInt(x, range)) out = static_cast<I>(x);
    }
    template <class E>
    void enumeration(E& out, std::int64_t max) {
        std::int64_t x = 0;
        if (readInt(x, IntRange{0, max})) out = static_cast<E>(x);
    }
    void flag(bool& out) {
        const msgpack::object* o = next();
        if (!o) return;
        if (o->type != msgpack::type::BOOLEAN) return state_.fail("expected a bool");
        out = o->via.boolean;
    }
    void optionalFlag(std::optional<bool>& out) {
        // Looks without consuming: nil is taken here, anything else is left for flag(). A missing
        // element also goes to flag(), which reports it.
        const msgpack::object* o = peek();
        if (o && o->type == msgpack::type::NIL) {
            ++pos_;
            out.reset();
            return;
        }
        bool b = false;
        flag(b);
        if (!state_.failed()) out = b;
    }
    void text(std::string& out, std::size_t maxBytes) {
        const msgpack::object* o = next();
        if (o) readText(*o, out, maxBytes);
    }
    void optionalText(std::optional<std::string>& out, std::size_t maxBytes) {
        const msgpack::object* o = peek();
        if (o && o->type == msgpack::type::NIL) {
            ++pos_;
            out.reset();
            return;
        }
        std::string s;
        text(s, maxBytes);
        if (!state_.failed()) out = std::move(s);
    }
    void texts(std::vector<std::string>& out, std::size_t max, std::size_t maxBytes) {
        const msgpack::object* o = list(max);
        if (!o) return;
        // list() has already checked the length against max, so the message cannot force a larger
        // allocation. The loop stops at the first fault and leaves the rest as default strings.
        out.resize(o->via.array.size);
        for (std::uint32_t i = 0; i < o->via.array.size && !state_.failed(); ++i)
            readText(o->via.array.ptr[i], out[i], maxBytes);
    }
    void vec3(Vec3& out) {
        const msgpack::object* o = next();
        float f[3] = {};
        if (o && readFloats(*o, Ext::Vec3, f, 3)) out = {f[0], f[1], f[2]};
    }
    void quat(Quat& out) {
        const msgpack::object* o = next();
        float f[4] = {};
        if (o && readFloats(*o, Ext::Quat, f, 4)) out = {f[0], f[1], f[2], f[3]};
    }
    void key(PublicKey& out) {
        const msgpack::object* o = next();
        if (!o) return;
        // The size is compared before the copy, which would otherwise read past a shorter value.
        if (o->type != msgpack::type::BIN || o->via.bin.size != out.size()) return state_.fail("expected a key");
        std::memcpy(out.data(), o->via.bin.ptr, out.size());
    }
    void values(std::vector<Value>& out, std::size_t max) {
        const msgpack::object* o = list(max);
        if (!o) return;
        out.resize(o->via.array.size);
        for (std::uint32_t i = 0; i < o->via.array.size && !state_.failed(); ++i) readValue(o->via.array.ptr[i], out[i]);
    }
    void properties(Properties& out, std::size_t max) {
        const msgpack::object* o = next();
        if (!o) return;
        if (o->type != msgpack::type::MAP) return state_.fail("expected a map");
        if (o->via.map.size > max) return state_.fail("too many properties");
        // Entries left from before would otherwise survive or be taken for duplicates.
        out.clear();
        for (std::uint32_t i = 0; i < o->via.map.size && !state_.failed(); ++i) {
            std::string key;
            readText(o->via.map.ptr[i].key, key, kMaxPropertyKeyBytes);
            Value v;
            readValue(o->via.map.ptr[i].val, v);
            // emplace() keeps the first entry and reports false for a key already there, so a map
            // with "a" twice is refused and not settled by order.
            if (!state_.failed() && !out.emplace(std::move(key), std::move(v)).second) state_.fail("duplicate key");
        }
    }
    template <class T>
    void object(T& out) {
        const msgpack::object* o = next();
        if (!o) return;
        // The nested Reader has its own position but the same state, so this one goes on behind
        // the object with the next field.
        Reader sub(state_, *o, fieldCount(out));
        if (!state_.failed()) out.visit(sub);
    }
    template <class T>
    void objects(std::vector<T>& out, std::size_t max) {
        const msgpack::object* o = list(max);
        if (!o) return;
        out.resize(o->via.array.size);
        for (std::uint32_t i = 0; i < o->via.array.size && !state_.failed(); ++i) {
            Reader sub(state_, o->via.array.ptr[i], fieldCount(out[i]));
            if (!state_.failed()) out[i].visit(sub);
        }
    }

private:
    const msgpack::object* peek() const {
        // After a fault nothing more is handed out, which is why the read methods need not check
        // the state themselves before reading.
        if (state_.failed() || pos_ >= size_) return nullptr;
        return &items_[pos_];
    }
    const msgpack::object* next() {
        const msgpack::object* o = peek();
        // Reports a missing field only if nothing failed earlier; otherwise null just means that
        // reading has stopped.
        if (!o && !state_.failed()) state_.fail("missing field");
        if (o) ++pos_;
        return o;
    }
    // Takes the next element if it is an array of at most max entries. Null means that the fault
    // is already recorded, so callers simply return.
    const msgpack::object* list(std::size_t max) {
        const msgpack::object* o = next();
        if (!o) return nullptr;
        if (o->type != msgpack::type::ARRAY) {
            state_.fail("expected an array");
            return nullptr;
        }
        if (o->via.array.size > max) {
            state_.fail("list too long");
            return nullptr;
        }
        return o;
    }
    bool readInt(std::int64_t& out, IntRange range) {
        const msgpack::object* o = next();
        if (!o) return false;
        return intOf(*o, out, range);
    }
    bool intOf(const msgpack::object& o, std::int64_t& out, IntRange range) {
        if (o.type == msgpack::type::POSITIVE_INTEGER) {
            // Checked before the cast, because a value such as 2^63 would turn negative and could
            // then pass the lower bound.
            if (o.via.u64 > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                state_.fail("integer out of range");
                return false;
            }
            out = static_cast<std::int64_t>(o.via.u64);
        } else if (o.type == msgpack::type::NEGATIVE_INTEGER) {
            out = o.via.i64;
        } else {
            state_.fail("expected an integer");
            return false;
        }
        if (out < range.min || out > range.max) {
            state_.fail("integer out of range");
            return false;
        }
        return true;
    }
    void readText(const msgpack::object& o, std::string& out, std::size_t maxBytes) {
        if (o.type != msgpack::type::STR) return state_.fail("expected a string");
        if (o.via.str.size > maxBytes) return state_.fail("text too long");
        out.assign(o.via.str.ptr, o.via.str.size);
    }
    bool readFloats(const msgpack::object& o, Ext type, float* out, std::size_t n) {
        // Type and size must both match: a Vec3 needs exactly 12 bytes, so the loop below stays
        // inside the body.
        if (o.type != msgpack::type::EXT || o.via.ext.type() != static_cast<std::int8_t>(type) ||
            o.via.ext.size != 4 * n) {
            state_.fail("expected a vector");
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            // On a fault some floats may already be written, so callers read into a local array
            // and use it only when this returns true.
            out[i] = getFloat(o.via.ext.data() + 4 * i);
            if (!finite(out[i])) {
                state_.fail("float not finite");
                return false;
            }
        }
        return true;
    }
    void readValue(const msgpack::object& o, Value& out) {
        switch (o.type) {
            case msgpack::type::NIL: out = std::monostate{}; return;
            case msgpack::type::BOOLEAN: out = o.via.boolean; return;
            case msgpack::type::POSITIVE_INTEGER:
            case msgpack::type::NEGATIVE_INTEGER: {
                std::int64_t x = 0;
                // Values hold 32-bit integers only: 3000000000 is refused, being above 2147483647,
                // and is not wrapped.
                if (intOf(o, x, IntRange{std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max()}))
                    out = static_cast<std::int32_t>(x);
                return;
            }
            case msgpack::type::FLOAT32: {
                // msgpack keeps a 32-bit float widened in f64, so casting it back loses nothing.
                auto f = static_cast<float>(o.via.f64);
                if (!finite(f)) return state_.fail("float not finite");
                out = f;
                return;
            }
            // Refused and not narrowed, since rounding would change the value unnoticed.
            case msgpack::type::FLOAT64: state_.fail("expected a 32-bit float"); return;
            case msgpack::type::STR: {
                std::string s;
                readText(o, s, kMaxTextBytes);
                out = std::move(s);
                return;
            }
            case msgpack::type::EXT: readExtValue(o, out); return;
            // Arrays, maps and binary data end here, so a value cannot contain other values and
            // reading one does not recurse.
            default: state_.fail("unsupported value type");
        }
    }
    void readExtValue(const msgpack::object& o, Value& out) {
        float f[4] = {};
        // A type number outside the four matches no case and falls through to the fault after the
        // switch.
        switch (static_cast<Ext>(o.via.ext.type())) {
            case Ext::Vec2:
                if (readFloats(o, Ext::Vec2, f, 2)) out = Vec2{f[0], f[1]};
                return;
            case Ext::Vec3:
                if (readFloats(o, Ext::Vec3, f, 3)) out = Vec3{f[0], f[1], f[2]};
                return;
            case Ext::Quat:
                if (readFloats(o, Ext::Quat, f, 4)) out = Quat{f[0], f[1], f[2], f[3]};
                return;
            case Ext::Participant: {
                if (o.via.ext.size != 4) return state_.fail("bad participant");
                std::uint32_t u = 0;
                for (int i = 0; i < 4; ++i)
                    u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(o.via.ext.data()[i])) << (8 * i);
                // A number with the top bit set becomes negative here, so the check below refuses
                // it along with those above the maximum.
                auto n = static_cast<std::int32_t>(u);
                if (n < 0 || n > kMaxParticipantNumber) return state_.fail("participant out of range");
                out = ParticipantRef{n};
                return;
            }
        }
        state_.fail("unknown extension type");
    }

    ReadState& state_;
    const msgpack::object* items_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t pos_ = 0;
};

template <class Variant, std::size_t... I>
void decodeAlternative(std::uint64_t op, ReadState& state, const msgpack::object& root, Variant& out,
                       std::index_sequence<I...>) {
    auto one = [&](auto tag) {
        constexpr std::size_t K = decltype(tag)::value;
        // The alternative is created first because its fields can be counted only on an object.
        // From here on the caller's old message is gone, even if reading then fails.
        auto& m = out.template emplace<K>();
        // Expects one element more than the fields, for the operation number, which skip() then
        // passes.
        Reader r(state, root, fieldCount(m) + 1);
        r.skip();
        if (!state.failed()) m.visit(r);
    };
    // Compares the operation with the kOp of the alternatives in order. The fold over || stops at
    // the first match, so one() runs at most once, and found stays false if none matches.
    bool found =
        ((op == std::variant_alternative_t<I, Variant>::kOp ? (one(std::integral_constant<std::size_t, I>{}), true)
                                                            : false) ||
         ...);
    if (!found) state.fail("unknown operation " + std::to_string(op));
}

template <class Variant>
bool decodeVariant(std::span<const std::uint8_t> data, Variant& out, std::string* error, std::size_t maxBytes,
                   const msgpack::unpack_limit& limit) {
    ReadState state;
    // Tested before unpacking, so an oversized message costs no parsing.
    if (data.size() > maxBytes) {
        state.fail("message too large");
    } else if (data.empty()) {
        state.fail("empty message");
    } else {
        try {
            std::size_t offset = 0;
            // Throws on malformed input and when a limit is passed. The handle owns the unpacked
            // objects that root and the Readers point into, so the fields are read while it is
            // still in scope.
            msgpack::object_handle handle = msgpack::unpack(reinterpret_cast<const char*>(data.data()), data.size(),
                                                            offset, nullptr, nullptr, limit);
            const msgpack::object& root = handle.get();
            // unpack() stops after the first object; what follows it would otherwise be ignored.
            if (offset != data.size()) {
                state.fail("trailing bytes");
            } else if (root.type != msgpack::type::ARRAY || root.via.array.size == 0 ||
                       root.via.array.ptr[0].type != msgpack::type::POSITIVE_INTEGER) {
                state.fail("expected [operation, ...]");
            } else {
                // The first element was just found to be a non-negative integer, so u64 is the
                // member that holds it.
                decodeAlternative(root.via.array.ptr[0].via.u64, state, root, out,
                                  std::make_index_sequence<std::variant_size_v<Variant>>{});
            }
        } catch (const std::exception& e) {
            state.fail(std::string("malformed MessagePack: ") + e.what());
        }
    }
    if (state.failed() && error) *error = state.error;
    return !state.failed();
}

// The largest array a client message holds is an argument or property list; a
// server message may list rooms, participants and buffered objects. The
// extension limit counts the type byte: a quaternion is 1 + 16.
const msgpack::unpack_limit kClientLimit{64, kMaxPropertiesPerUpdate, kMaxTextBytes, sizeof(PublicKey), 17, 4};
// The figures bound, in order, array, map, string, binary, extension and nesting depth. They apply
// during unpacking, before a Reader can check the finer limits of a field, so raising a field's
// limit above them has no effect unless they are raised too.
const msgpack::unpack_limit kServerLimit{kMaxObjectsPerRoom + 8, kMaxPropertiesStored, kMaxTextBytes,
                                         sizeof(PublicKey), 17, 6};

}  // namespace

bool encode(const ClientMessage& message, Bytes& out, std::string* error) {
    return encodeVariant(message, out, error);
}
bool encode(const ServerMessage& message, Bytes& out, std::string* error) {
    return encodeVariant(message, out, error);
}

// The overload follows from the type of the output. Messages from clients get the smaller array
// limit and less nesting than those from the server.
bool decode(std::span<const std::uint8_t> data, ClientMessage& out, std::string* error) {
    return decodeVariant(data, out, error, kMaxReliableBytes, kClientLimit);
}
bool decode(std::span<const std::uint8_t> data, ServerMessage& out, std::string* error) {
    return decodeVariant(data, out, error, kMaxServerMessageBytes, kServerLimit);
}

// Sends the value through a real message, so it must pass the writer's checks, the reader's checks
// and the comparison. A NaN is already refused by encode(), and a text over kMaxTextBytes
// likewise.
bool roundTrips(const Value& value) {
    Bytes bytes;
    ClientMessage back;
    return encode(ClientMessage{msg::StateRequest{1, {value}}}, bytes) && decode(bytes, back) &&
           std::get<msg::StateRequest>(back).values == std::vector<Value>{value};
}

}  // namespace ef::net
