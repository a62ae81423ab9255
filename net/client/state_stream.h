#pragma once
// The values one owned object writes, and its copies elsewhere read back in
// the same order.
#include <cstddef>
#include <vector>

#include "net/protocol/limits.h"
#include "net/protocol/value.h"

namespace ef::net {

class StateStream {
public:
    static StateStream forWriting() { return StateStream(true, {}); }
    static StateStream forReading(std::vector<Value> values) { return StateStream(false, std::move(values)); }

    bool isWriting() const { return writing_; }
    bool isReading() const { return !writing_; }

    // Writing: appends a value (at most kMaxStateValues; more spoil the stream).
    void write(Value value);
    // Reading: the next value, nil once every value is read.
    Value readNext();
    template <class T>
    T read(T fallback = T{}) {
        return valueOr<T>(readNext(), fallback);
    }
    // Writes `v` when writing, reads into it when reading (a missing or
    // mistyped value leaves it unchanged).
    template <class T>
    void serialize(T& v) {
        if (writing_) write(Value(v));
        else v = read<T>(v);
    }

    const std::vector<Value>& values() const { return values_; }
    bool overflowed() const { return overflowed_; }
    std::size_t remaining() const { return values_.size() - next_; }

private:
    StateStream(bool writing, std::vector<Value> values) : writing_(writing), values_(std::move(values)) {}

    bool writing_;
    std::vector<Value> values_;
    std::size_t next_ = 0;
    bool overflowed_ = false;
};

}  // namespace ef::net
