#include "platform/physics/internal/WorldImpl.h"

namespace qv {

namespace {

// An entry of the broadphase that stays through a rebuild, with what it was made with.
struct Kept {
    btCollisionObject* object;
    btVector3 lo, hi;  // its bounds as they stand, margin included
    int group, mask;
};

}  // namespace

void PhysicsWorld::Impl::retire(Owned<btCollisionObject> object, BodyShape shape) {
    btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    if (!proxy) {
        unpark(*object);  // it never joined the tree: nothing to take out
        return;
    }
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    object->setUserIndex2(kTagRemoved);
    removed.push_back({std::move(object), std::move(shape)});
}

void PhysicsWorld::Impl::flush_removed() {
    if (removed.empty()) return;
    btDbvtBroadphase& old = *broadphase;
    const std::size_t leaves =
        static_cast<std::size_t>(old.m_sets[0].m_leaves + old.m_sets[1].m_leaves);
    if (removed.size() * 2 < leaves) {
        for (Removed& r : removed) unpark(*r.object);
        removed.clear();
        return;
    }

    // Most of the tree goes: hand every pair's collision algorithm (and its contact points) back
    // to the dispatcher, note what stays, free every entry, and start a fresh tree with those.
    btOverlappingPairCache& pairs = *old.getOverlappingPairCache();
    btBroadphasePairArray& list = pairs.getOverlappingPairArray();
    for (int i = 0; i < list.size(); ++i) pairs.cleanOverlappingPair(list[i], &dispatcher);
    std::vector<Kept> kept;
    for (btDbvtProxy* stage_root : old.m_stageRoots) {
        for (btDbvtProxy* p = stage_root; p;) {
            btDbvtProxy* next = p->links[1];
            auto* object = static_cast<btCollisionObject*>(p->m_clientObject);
            if (object->getUserIndex2() != kTagRemoved) {
                kept.push_back({object, p->m_aabbMin, p->m_aabbMax, p->m_collisionFilterGroup,
                                p->m_collisionFilterMask});
            }
            object->setBroadphaseHandle(nullptr);
            btAlignedFree(p);  // as btDbvtBroadphase::destroyProxy frees its entries
            p = next;
        }
    }
    removed.clear();
    auto fresh = std::make_unique<btDbvtBroadphase>();
    world.setBroadphase(fresh.get());
    broadphase = std::move(fresh);  // the old tree's nodes and pair cache go with it
    scramble(kept);
    for (const Kept& k : kept) {
        k.object->setBroadphaseHandle(broadphase->createProxy(
            k.lo, k.hi, k.object->getCollisionShape()->getShapeType(), k.object, k.group, k.mask,
            &dispatcher));
    }
}

}  // namespace qv
