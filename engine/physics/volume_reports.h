#pragma once
// Enter reports between 3D trigger volumes: each step every pair of volumes is
// tested, and pairs that did not overlap in the previous step report.
#include <cstdint>
#include <utility>
#include <vector>

namespace ef {
class Runtime;
class TriggerVolume3D;
}  // namespace ef

namespace ef::detail {

class VolumeReports {
public:
    void add(TriggerVolume3D& volume);
    void remove(const TriggerVolume3D& volume);
    // Tests the overlaps and reports the new ones.
    void step(const Runtime& runtime);
    const std::vector<TriggerVolume3D*>& volumes() const { return volumes_; }

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    std::vector<TriggerVolume3D*> volumes_;  // registration order
    std::uint64_t nextSerial_ = 1;
    std::vector<Key> overlapping_, current_;  // sorted
    std::vector<std::pair<TriggerVolume3D*, TriggerVolume3D*>> entered_;
};

}  // namespace ef::detail
