/*
 * Creates, activates and destroys objects, each owned by its parent's transform or, for a root, by
 * a scene. Switching or destroying a subtree sets the flags on all of its objects first and runs
 * component callbacks afterwards. Since a callback may free objects or change lists, the loops
 * hold weak references and test them again before each use. Destroy only queues work with the
 * engine, while DestroyImmediate runs DestroyTree and then takes the object out of its owner's
 * list.
 */
#include "engine/core/GameObject.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {
namespace {

// Pre-order list of the objects of a subtree, as weak references, so that callbacks may
// change the hierarchy while the list is walked.
void CollectTree(GameObject& root, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(&root);
    Transform& t = root.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        CollectTree(t.GetChild(i)->gameObject(), out);
    }
}

// Callbacks may add or remove components, which would invalidate iterators into the live vector,
// so loops walk this copy. A component added meanwhile is not in it; Attach wakes that one itself
// if the object is active.
std::vector<Ref<Component>> Snapshot(const std::vector<std::unique_ptr<Component>>& list) {
    std::vector<Ref<Component>> out;
    out.reserve(list.size());
    for (auto& c : list) {
        out.emplace_back(c.get());
    }
    return out;
}

} // namespace

GameObject::GameObject(std::string name) : objectName(std::move(name)), ownTransform(*this) {}

GameObject::~GameObject() {
    MarkDead();
    // Children first (they may point at this object as their parent), then components.
    ownTransform.children.clear();
    components.clear();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return Create(std::move(name), parent, nullptr, true);
}

// A given parent takes precedence and `scene` is then ignored. No callbacks run here, as the
// object has no components yet, so the flags are written directly. With active = true under an
// inactive parent, selfActive is true but hierarchyActive is false.
GameObject& GameObject::Create(std::string name, Transform* parent, Scene* scene, bool active) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject& object = *owned;
    object.selfActive = active;
    if (parent) {
        object.ownTransform.parentTransform = parent;
        object.hierarchyActive = active && parent->gameObject().hierarchyActive;
        parent->children.push_back(std::move(owned));
    } else {
        Scene& target = scene ? *scene : Engine::Current().Scenes().ActiveScene();
        object.rootScene = &target;
        object.hierarchyActive = active;
        target.roots.push_back(std::move(owned));
    }
    ++Transform::hierarchyVersion;
    return object;
}

// Only roots hold a scene pointer, so this climbs to the root. Moving a root to another scene
// therefore needs no update of its descendants.
Scene* GameObject::scene() const {
    const Transform* t = &ownTransform;
    while (t->parent()) {
        t = t->parent();
    }
    return t->gameObject().rootScene;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Owner and list entry are set before RunAwake, so the component can already reach its object
    // and be found by GetComponent. On an inactive object the callbacks wait for ActivateTree.
    c.owner = this;
    components.push_back(std::move(component));
    if (hierarchyActive && !destroying) {
        Ref<Component> alive(&c);
        c.RunAwake();
        // RunAwake may have destroyed the component.
        if (alive) {
            c.RunEnable();
        }
    }
}

void GameObject::SetActive(bool value) {
    if (selfActive == value || destroying) {
        return;
    }
    selfActive = value;
    const Transform* parent = ownTransform.parent();
    // A root counts as having an active parent. Under an inactive parent only selfActive changes,
    // and it takes effect once the parent becomes active.
    RefreshHierarchyActive(parent ? parent->gameObject().hierarchyActive : true);
}

void GameObject::RefreshHierarchyActive(bool parentActive) {
    bool now = selfActive && parentActive;
    if (now == hierarchyActive) {
        return;
    }
    if (now) {
        ActivateTree();
    } else {
        DeactivateTree();
    }
}

void GameObject::ActivateTree() {
    // Flags first for the whole subtree, so that every callback sees the final state.
    std::vector<Ref<GameObject>> tree;
    CollectTree(*this, tree);
    std::vector<Ref<GameObject>> changed;
    for (auto& ref : tree) {
        GameObject& o = *ref;
        const Transform* p = o.ownTransform.parent();
        // Parents precede children in the list, so the parent's flag is already final here. If A
        // is switched on, its child B has selfActive false and B's child C has it true, then A
        // turns on, B stays off, and C stays off because of B.
        bool parentActive = (&o == this) || (p && p->gameObject().hierarchyActive);
        bool now = o.selfActive && parentActive;
        if (now && !o.hierarchyActive) {
            o.hierarchyActive = true;
            changed.push_back(ref);
        }
    }
    for (auto& ref : changed) {
        // An earlier callback may have destroyed this object or switched it off again.
        if (!ref || !ref->hierarchyActive) {
            continue;
        }
        for (auto& c : Snapshot(ref->components)) {
            if (c) {
                c->RunAwake();
            }
            if (c && ref && ref->hierarchyActive) {
                c->RunEnable();
            }
        }
    }
}

// Clears hierarchyActive but leaves selfActive alone, so a later activation brings back just the
// objects that were not switched off themselves.
void GameObject::DeactivateTree() {
    std::vector<Ref<GameObject>> tree;
    CollectTree(*this, tree);
    std::vector<Ref<GameObject>> changed;
    for (auto& ref : tree) {
        if (ref->hierarchyActive) {
            ref->hierarchyActive = false;
            changed.push_back(ref);
        }
    }
    for (auto& ref : changed) {
        if (!ref) {
            continue;
        }
        for (auto& c : Snapshot(ref->components)) {
            if (c) {
                c->RunDisable();
            }
        }
    }
}

// Runs the callbacks of a destruction but frees nothing; the caller does that. The passes are
// ordered: mark everything, disable what was active, then call OnDestroy.
void GameObject::DestroyTree() {
    std::vector<Ref<GameObject>> tree;
    CollectTree(*this, tree);
    for (auto& ref : tree) {
        // Once marked, the objects ignore SetActive and further destroy calls, and GetComponent
        // skips their components. No callback has run yet, so the references need no test in this
        // pass.
        ref->destroying = true;
        for (auto& c : ref->components) {
            c->destroying = true;
        }
    }
    for (auto& ref : tree) {
        if (ref && ref->hierarchyActive) {
            ref->hierarchyActive = false;
            for (auto& c : Snapshot(ref->components)) {
                if (c) {
                    c->RunDisable();
                }
            }
        }
    }
    for (auto& ref : tree) {
        if (!ref) {
            continue;
        }
        for (auto& c : Snapshot(ref->components)) {
            // A component whose object was never active has not been awoken and gets no OnDestroy.
            if (c && c->awoken) {
                c->OnDestroy();
            }
        }
    }
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroying || object->destroyQueued) {
        return;
    }
    // Keeps a second Destroy in the same frame from queueing the object twice.
    object->destroyQueued = true;
    Engine::Current().QueueDestroy(*object);
}

void GameObject::Destroy(Component* component) {
    if (!component || component->destroying || component->destroyQueued) {
        return;
    }
    component->destroyQueued = true;
    Engine::Current().QueueDestroy(*component);
}

void GameObject::DestroyImmediate(GameObject* object) {
    // Tests only `destroying`, so a queued object can still be destroyed at once, while a nested
    // call from one of its own callbacks returns here.
    if (!object || object->destroying) {
        return;
    }
    Ref<GameObject> ref(object);
    object->DestroyTree();
    // A callback may have destroyed the parent, and this object with it.
    if (!ref) {
        return;
    }
    auto& list = object->ownTransform.SiblingList();
    auto it = std::find_if(list.begin(), list.end(),
                           [object](const auto& p) { return p.get() == object; });
    if (it == list.end()) {
        return;
    }
    // Taken out of the list before it is freed, so destructors never run while the list is being
    // erased from. The search comes after the callbacks because they may have changed the list.
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    ++Transform::hierarchyVersion;
    owned.reset();
}

void GameObject::DestroyImmediate(Component* component) {
    if (!component || component->destroying) {
        return;
    }
    GameObject& owner = *component->owner;
    Ref<Component> ref(component);
    component->destroying = true;
    component->RunDisable();
    if (ref && component->awoken) {
        component->OnDestroy();
    }
    // If the component is gone its owner may be too, so `owner` must not be touched past this
    // point without this test.
    if (!ref) {
        return;
    }
    auto it = std::find_if(owner.components.begin(), owner.components.end(),
                           [component](const auto& p) { return p.get() == component; });
    if (it != owner.components.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        owner.components.erase(it);
    }
}

void GameObject::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object.ownTransform.root().gameObject();
    // For a child the whole tree moves, siblings included, because only roots are owned by a
    // scene.
    if (root != &object) {
        Log::Warning("DontDestroyOnLoad only works for root objects; moving the root of '" +
                     object.name() + "'");
    }
    Scene* from = root->scene();
    Scene& to = Engine::Current().Scenes().PersistentScene();
    if (from == &to) {
        return;
    }
    auto it = std::find_if(from->roots.begin(), from->roots.end(),
                           [root](const auto& p) { return p.get() == root; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    from->roots.erase(it);
    root->rootScene = &to;
    to.roots.push_back(std::move(owned));
}

namespace {
GameObject* FindIn(GameObject& o, std::string_view name) {
    // An inactive object hides its whole subtree, so the search can stop here.
    if (!o.activeInHierarchy()) {
        return nullptr;
    }
    if (o.name() == name) {
        return &o;
    }
    for (int i = 0; i < o.transform().childCount(); ++i) {
        if (GameObject* found = FindIn(o.transform().GetChild(i)->gameObject(), name)) {
            return found;
        }
    }
    return nullptr;
}
GameObject* FindInScene(Scene& s, std::string_view name) {
    for (int i = 0; i < s.rootCount(); ++i) {
        if (GameObject* found = FindIn(s.GetRoot(i), name)) {
            return found;
        }
    }
    return nullptr;
}
} // namespace

GameObject* GameObject::Find(std::string_view name) {
    SceneManager& scenes = Engine::Current().Scenes();
    // On equal names the active scene wins over the persistent one.
    if (GameObject* found = FindInScene(scenes.ActiveScene(), name)) {
        return found;
    }
    return FindInScene(scenes.PersistentScene(), name);
}

} // namespace engine
