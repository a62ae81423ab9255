/*
 * Tests the registered volumes pairwise in each step and calls onTriggerEnter3D for pairs absent
 * from the previous step's sorted key list. Pairs are collected first and reported after the
 * loops, so handlers that add or remove volumes don't disturb the iteration.
 */
#include "engine/physics/volume_reports.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/trigger_volume3d.h"

namespace ef::detail {
namespace {

bool overlaps(const TriggerVolume3D& a, const TriggerVolume3D& b) {
    Vec3 ca, ha, cb, hb;
    a.worldBox(ca, ha);
    b.worldBox(cb, hb);
    // Touching boxes count: centres 2 apart with half extents of 1 and 1 overlap.
    return std::fabs(ca.x - cb.x) <= ha.x + hb.x && std::fabs(ca.y - cb.y) <= ha.y + hb.y &&
           std::fabs(ca.z - cb.z) <= ha.z + hb.z;
}

void enter(const Runtime& rt, TriggerVolume3D& receiver, TriggerVolume3D& other) {
    Object* o = rt.resolve(receiver.object().id());
    // The conditions are read again for each component, since the handler before it may have
    // destroyed the object or removed components.
    for (std::size_t i = 0; o && o->live() && i < o->components().size(); ++i) {
        Component& c = *o->components()[i];
        if (c.enabled() && c.started()) c.onTriggerEnter3D(other);
    }
}

}  // namespace

void VolumeReports::add(TriggerVolume3D& volume) {
    volume.serial_ = nextSerial_++;
    volumes_.push_back(&volume);
}

void VolumeReports::remove(const TriggerVolume3D& volume) {
    std::erase(volumes_, &volume);
    // Erasing keeps the keys sorted. A volume added again gets a new serial, so its overlaps count
    // as new.
    std::erase_if(overlapping_, [&](const Key& k) { return k.first == volume.serial_ || k.second == volume.serial_; });
}

void VolumeReports::step(const Runtime& runtime) {
    current_.clear();
    entered_.clear();
    for (std::size_t i = 0; i < volumes_.size(); ++i) {
        for (std::size_t j = i + 1; j < volumes_.size(); ++j) {
            TriggerVolume3D& a = *volumes_[i];
            TriggerVolume3D& b = *volumes_[j];
            if (&a.object() == &b.object() || !overlaps(a, b)) continue;
            // Serials grow in registration order and removal keeps that order, so the smaller
            // serial comes first and a pair has the same key in every step.
            Key k{a.serial_, b.serial_};
            current_.push_back(k);
            if (!std::binary_search(overlapping_.begin(), overlapping_.end(), k)) entered_.push_back({&a, &b});
        }
    }
    std::sort(current_.begin(), current_.end());
    overlapping_.swap(current_);
    // Handlers may switch volumes off; each report checks both objects again.
    for (auto [a, b] : entered_) {
        ObjectId ia = a->object().id(), ib = b->object().id();
        if (!runtime.alive(ia) || !runtime.alive(ib)) continue;
        enter(runtime, *a, *b);
        if (runtime.alive(ia)) enter(runtime, *b, *a);
    }
}

}  // namespace ef::detail
