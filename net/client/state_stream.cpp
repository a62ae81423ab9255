/*
 * Appends values up to a limit when writing, and hands them back in order when reading, with nil
 * past the end.
 */
#include "net/client/state_stream.h"

namespace ef::net {

void StateStream::write(Value value) {
    if (!writing_) return;
    if (values_.size() >= kMaxStateValues) {
        overflowed_ = true;
        return;
    }
    values_.push_back(std::move(value));
}

Value StateStream::readNext() {
    if (writing_ || next_ >= values_.size()) return std::monostate{};
    return values_[next_++];
}

}  // namespace ef::net
