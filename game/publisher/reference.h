#pragma once
// An object that the reference pool hands out and takes back.

namespace ef::game {

class Reference {
public:
    virtual ~Reference() = default;
    // Resets the object before it goes back to the pool.
    virtual void Clear() = 0;
};

}  // namespace ef::game
